// The dialog templates of the Desktop program, entered as the resource script has them.
// '&' marks a mnemonic, as the script writes it.
#include <iterator>

#include "desktop_applet/resource_ids.h"
#include "desktop_applet/resources.h"
#include "win16/types.h"

namespace {

// A static takes no focus: its mnemonic moves on to the next control that can, so a label such as
// "&Delay:" must stand directly before its edit in the item table.
constexpr LPCSTR kStatic = "STATIC";
constexpr LPCSTR kEdit = "EDIT";
// One class serves push buttons, radio buttons, the check box and the group box; the BS_ style
// tells them apart. The two radio buttons clear each other because they share a group, which
// WS_GROUP opens on (None) and the next WS_GROUP, on Test, closes.
constexpr LPCSTR kButton = "BUTTON";

// WS_GROUP ends the group that Test began. Nothing here keeps letters out, so the number is
// checked on OK.
constexpr DWORD kNumberEdit = ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP;
// ES_AUTOHSCROLL lets a password run on past the width of the box. Without WS_GROUP the three
// edits form no groups of their own.
constexpr DWORD kPasswordEdit = ES_LEFT | ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// WS_SYSMENU adds a system menu whose Close reaches the dialog procedure as IDCANCEL, just like
// the Cancel button.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

// IDD_DESKTOP DIALOG 20, 20, 200, 112
// CAPTION "Desktop"
const DialogItemTemplate kDesktopItems[] = {
    // id                     class    text                   x    y   cx  cy  style
    {IDC_STATIC,              kButton, "Screen Saver",        6,   4,  188, 80, BS_GROUPBOX},
    {IDC_STATIC,              kStatic, "Name:",               12,  17, 28,  8,  SS_LEFT},
    {IDC_NO_SAVER,            kButton, "(None)",              42,  16, 70,  10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_SAVER,               kButton, "",                    42,  28, 70,  10, BS_AUTORADIOBUTTON},
    {IDC_TEST,                kButton, "&Test",               130, 14, 56,  14, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDC_SETUP,               kButton, "Set&up...",           130, 31, 56,  14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDC_STATIC,              kStatic, "&Delay:",             12,  50, 28,  8,  SS_LEFT},
    {IDC_DELAY,               kEdit,   "",                    42,  48, 16,  12, kNumberEdit},
    {IDC_STATIC,              kStatic, "Minutes",             62,  50, 34,  8,  SS_LEFT},
    {IDC_PASSWORD_PROTECTED,  kButton, "Password Prot&ected", 12,  67, 90,  10, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP},
    {IDC_SET_PASSWORD,        kButton, "Set &Password...",    112, 64, 74,  14, BS_PUSHBUTTON | WS_TABSTOP},
    {IDOK,                    kButton, "OK",                  44,  92, 50,  14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL,                kButton, "Cancel",              106, 92, 50,  14, BS_PUSHBUTTON | WS_TABSTOP},
};

// IDD_CHANGE_PASSWORD DIALOG 30, 30, 190, 86
// CAPTION "Change Password"
const DialogItemTemplate kChangePasswordItems[] = {
    // id                     class    text                     x    y   cx  cy  style
    {IDC_OLD_PASSWORD_LABEL,  kStatic, "&Old Password:",        6,   8,  86, 8,  SS_LEFT},
    {IDC_OLD_PASSWORD,        kEdit,   "",                      96,  6,  88, 12, kPasswordEdit},
    {IDC_STATIC,              kStatic, "&New Password:",        6,   26, 86, 8,  SS_LEFT},
    {IDC_NEW_PASSWORD,        kEdit,   "",                      96,  24, 88, 12, kPasswordEdit},
    {IDC_STATIC,              kStatic, "&Retype New Password:", 6,   44, 86, 8,  SS_LEFT},
    {IDC_RETYPED_PASSWORD,    kEdit,   "",                      96,  42, 88, 12, kPasswordEdit},
    {IDOK,                    kButton, "OK",                    38,  64, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {IDCANCEL,                kButton, "Cancel",                102, 64, 50, 14, BS_PUSHBUTTON | WS_TABSTOP},
};

}  // namespace

// Positions and sizes are in dialog units, a quarter of the font's average character width and an
// eighth of its height: 200 by 112 is about 50 characters by 14 lines. The order of the items is
// also the Tab order. std::size keeps the item counts in step with the tables.
const DialogTemplate desktopDialogs[desktopDialogCount] = {
    {IDD_DESKTOP, kDialogStyle, 20, 20, 200, 112, "Desktop", nullptr, 0, kDesktopItems,
     std::size(kDesktopItems)},
    {IDD_CHANGE_PASSWORD, kDialogStyle, 30, 30, 190, 86, "Change Password", nullptr, 0,
     kChangePasswordItems, std::size(kChangePasswordItems)},
};
