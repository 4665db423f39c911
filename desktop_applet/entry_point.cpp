/*
 * Loads the names, runs the modal dialog and turns its result into the exit code.
 */
#include "desktop_applet/entry_point.h"

#include "desktop_applet/desktop_dialog.h"
#include "desktop_applet/profile_names.h"
#include "desktop_applet/resource_ids.h"
#include "win16/windows.h"

short DesktopMain(HINSTANCE instance, HINSTANCE, LPSTR, short) {
  // Comes first because the dialog uses these names as it opens.
  LoadProfileNames(instance);
  FARPROC proc = MakeProcInstance(DESKTOPDLGPROC, instance);
  if (!proc) return 1;
  short result = DialogBox(instance, MAKEINTRESOURCE(IDD_DESKTOP), 0, proc);
  FreeProcInstance(proc);
  return result == IDOK ? 0 : 1;
}
