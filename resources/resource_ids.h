// Identifiers of the module's resources and of the controls in its dialogs.
#pragma once

#include "win16/types.h"

// Dialogs
inline constexpr WORD IDD_PASSWORD = 2001;      // password request
inline constexpr WORD IDD_BAD_PASSWORD = 2002;  // wrong-password notice
inline constexpr WORD IDD_CONFIGURE = 2003;     // configuration

// String table
inline constexpr UINT IDS_PASSWORD_SWITCH = 1000;   // "PWProtected"
inline constexpr UINT IDS_SETTINGS_FILE = 1001;     // "control.ini"
inline constexpr UINT IDS_PASSWORD_SECTION = 1002;  // section of the stored password
inline constexpr UINT IDS_PASSWORD_KEY = 1003;      // key of the stored password
inline constexpr UINT IDS_SETTINGS_SECTION = 1007;  // "ScreenSaver.Vesko"

// Configuration dialog
inline constexpr short IDC_INTERVAL = 101;
inline constexpr short IDC_STARS = 102;
inline constexpr short IDC_ROLLING_PLANE = 1000;
inline constexpr short IDC_FLING_STARS = 1001;
inline constexpr short IDC_SOLID_STAR = 1002;
inline constexpr short IDC_FLAT_STAR = 1003;
inline constexpr short IDC_TREE = 1004;
inline constexpr short IDC_DRAGON_MODEL = 1005;
inline constexpr short IDC_POINT_STAR = 1006;
inline constexpr short IDC_DRAGON_OBJECT = 1007;
inline constexpr short IDC_USE_OBJECT = 1009;

// Password dialogs
inline constexpr short IDC_PASSWORD_LABEL = 103;
inline constexpr short IDC_PASSWORD_EDIT = 107;
inline constexpr short IDC_ICON = 108;

// Static controls nobody addresses
inline constexpr short IDC_STATIC = -1;
inline constexpr short IDC_UNNAMED = 0;
