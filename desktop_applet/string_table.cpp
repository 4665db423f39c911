// STRINGTABLE of the Desktop program. Texts are code page 932 bytes.
#include "desktop_applet/resource_ids.h"
#include "desktop_applet/resources.h"

// The first seven texts go into 40-byte buffers in profile_names.cpp, so each must fit there with
// its terminating zero: the password section takes 9 double-byte characters and a space, 19 bytes,
// plus the zero. More entries than desktopStringCount do not compile, but fewer do, so change the
// count along with the table.
const StringResource desktopStrings[desktopStringCount] = {
    {IDS_SAVER_NAME, "nightfog"},
    {IDS_SAVER_PROGRAM, "nightfog"},
    {IDS_SAVER_FILE, "control.ini"},
    {IDS_SAVER_SECTION, "ScreenSaver.Vesko"},
    {IDS_PASSWORD_SWITCH, "PWProtected"},
    // "スクリーン セーバー"
    {IDS_PASSWORD_SECTION,
     "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B"},
    // "パスワード"
    {IDS_PASSWORD_KEY, "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68"},
    {IDS_DESKTOP_CAPTION, "Desktop"},
    {IDS_PASSWORD_CAPTION, "Change Password"},
    {IDS_BAD_DELAY, "Type a delay from 1 to 99 minutes."},
    {IDS_WRONG_OLD_PASSWORD, "The old password is not correct. Type it again."},
    {IDS_NEW_PASSWORDS_DIFFER,
     "The new password and the retyped one are not the same. Type the new password again in "
     "both boxes."},
    {IDS_CANNOT_START, "The screen saver cannot be started."},
    {IDS_CANNOT_WRITE, "The settings cannot be written to the Windows directory."},
};
