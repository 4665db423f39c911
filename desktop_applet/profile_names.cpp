/*
 * Fills the program's shared name buffers from its string table, using one table that pairs each
 * string identifier with its destination; LoadProfileNames must run before the settings code,
 * which passes these buffers to the profile functions and would otherwise pass empty names.
 */
#include "desktop_applet/profile_names.h"

#include "desktop_applet/resource_ids.h"
#include "win16/string_loads.h"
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

// Each sizeof yields 40 because the destinations are arrays; were one changed to a pointer, it
// would yield the pointer's size.
const StringLoad kNames[] = {
    {IDS_SAVER_NAME, desktopSaverName, sizeof desktopSaverName},
    {IDS_SAVER_PROGRAM, desktopSaverProgram, sizeof desktopSaverProgram},
    {IDS_SAVER_FILE, desktopSaverFile, sizeof desktopSaverFile},
    {IDS_SAVER_SECTION, desktopSaverSection, sizeof desktopSaverSection},
    {IDS_PASSWORD_SWITCH, desktopPasswordSwitch, sizeof desktopPasswordSwitch},
    {IDS_PASSWORD_SECTION, desktopPasswordSection, sizeof desktopPasswordSection},
    {IDS_PASSWORD_KEY, desktopPasswordKey, sizeof desktopPasswordKey},
};

}  // namespace

void LoadProfileNames(HINSTANCE instance) {
  desktopInstance = instance;
  LoadStrings(instance, kNames);
}
