/*
 * Fills the shared name buffers from the string table: one table pairs each string id with its
 * buffer, and one loop loads them all.
 */
#include "desktop/profile_names.h"

#include "desktop/resource_ids.h"
#include "win16/windows.h"

HINSTANCE desktopInstance = 0;
char saverName[40] = "";
char saverProgram[40] = "";
char saverFile[40] = "";
char saverSection[40] = "";
char passwordSwitch[40] = "";
char passwordSection[40] = "";
char passwordKey[40] = "";

namespace {

struct NameString {
  UINT id;
  char* buffer;
};

const NameString kNames[] = {
    {IDS_SAVER_NAME, saverName},           {IDS_SAVER_PROGRAM, saverProgram},
    {IDS_SAVER_FILE, saverFile},           {IDS_SAVER_SECTION, saverSection},
    {IDS_PASSWORD_SWITCH, passwordSwitch}, {IDS_PASSWORD_SECTION, passwordSection},
    {IDS_PASSWORD_KEY, passwordKey},
};

}  // namespace

void LoadProfileNames(HINSTANCE instance) {
  desktopInstance = instance;
  // Each buffer has the 40 bytes of saverName; sizeof name.buffer would be only a pointer's size.
  for (const NameString& name : kNames) LoadString(instance, name.id, name.buffer, sizeof saverName);
}
