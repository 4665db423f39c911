// STRINGTABLE of the module. Texts are code page 932 bytes.
#include "resources/resource_ids.h"
#include "resources/resources.h"

const StringResource nightfogStrings[nightfogStringCount] = {
    {IDS_PASSWORD_SWITCH, "PWProtected"},
    {IDS_SETTINGS_FILE, "control.ini"},
    // "スクリーン セーバー"
    {IDS_PASSWORD_SECTION,
     "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B"},
    // "パスワード"
    {IDS_PASSWORD_KEY, "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68"},
    {IDS_SETTINGS_SECTION, "ScreenSaver.Vesko"},
};
