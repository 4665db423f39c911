#include "desktop_applet/profile_names.h"

#include "desktop_applet/resource_ids.h"
#include "win16/windows.h"

HINSTANCE desktopInstance = 0;
char desktopSaverName[40] = "";
char desktopSaverProgram[40] = "";
char desktopSaverFile[40] = "";
char desktopSaverSection[40] = "";
char desktopPasswordSwitch[40] = "";
char desktopPasswordSection[40] = "";
char desktopPasswordKey[40] = "";

namespace {

struct NameString {
  UINT id;
  char* buffer;
};

const NameString kNames[] = {
    {IDS_SAVER_NAME, desktopSaverName},           {IDS_SAVER_PROGRAM, desktopSaverProgram},
    {IDS_SAVER_FILE, desktopSaverFile},           {IDS_SAVER_SECTION, desktopSaverSection},
    {IDS_PASSWORD_SWITCH, desktopPasswordSwitch}, {IDS_PASSWORD_SECTION, desktopPasswordSection},
    {IDS_PASSWORD_KEY, desktopPasswordKey},
};

}  // namespace

void LoadProfileNames(HINSTANCE instance) {
  desktopInstance = instance;
  for (const NameString& name : kNames) LoadString(instance, name.id, name.buffer, sizeof desktopSaverName);
}
