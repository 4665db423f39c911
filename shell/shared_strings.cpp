/*
 * Owns the shared text buffers and fills four of them from the string table in one LoadStrings
 * call; until that call each reads as an empty string.
 */
#include "shell/shared_strings.h"

#include "resources/resource_ids.h"
#include "shell/entry_point.h"
#include "win16/string_loads.h"
#include "win16/windows.h"

char passwordSwitchKey[22] = "";
char settingsFile[13] = "";
char passwordSection[22] = "";
char passwordKey[16] = "";
char settingsSection[40] = "";

namespace {

// settingsSection has no row here, so LoadSharedStrings leaves it as it was.
const StringLoad kSharedStrings[] = {
    {IDS_PASSWORD_SWITCH, passwordSwitchKey, sizeof passwordSwitchKey},
    {IDS_SETTINGS_FILE, settingsFile, sizeof settingsFile},
    {IDS_PASSWORD_SECTION, passwordSection, sizeof passwordSection},
    {IDS_PASSWORD_KEY, passwordKey, sizeof passwordKey},
};

}  // namespace

void LoadSharedStrings() { LoadStrings(saverInstance, kSharedStrings); }
