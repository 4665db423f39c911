/*
 * Shows a message whose text and caption come from the string table.
 */
#include "desktop_applet/message_box.h"

#include "desktop_applet/profile_names.h"
#include "win16/windows.h"

void ShowDesktopMessage(HWND owner, UINT textId, UINT captionId) {
  char text[160];
  char caption[40];
  // Text beyond 159 characters is cut off.
  LoadString(desktopInstance, textId, text, sizeof text);
  LoadString(desktopInstance, captionId, caption, sizeof caption);
  MessageBox(owner, text, caption, MB_OK | MB_ICONEXCLAMATION);
}
