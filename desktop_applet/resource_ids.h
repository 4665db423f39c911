// Identifiers of the Desktop program's resources and of the controls in its dialogs.
#pragma once

#include "win16/types.h"

// Dialogs
inline constexpr WORD IDD_DESKTOP = 100;          // the screen-saver group of the Desktop
inline constexpr WORD IDD_CHANGE_PASSWORD = 101;  // Old, New and Retype New

// String table
inline constexpr UINT IDS_SAVER_NAME = 1;        // the name shown in the list
inline constexpr UINT IDS_SAVER_PROGRAM = 2;     // the program that Test and Setup start
inline constexpr UINT IDS_SAVER_FILE = 3;        // "control.ini"
inline constexpr UINT IDS_SAVER_SECTION = 4;     // the saver's settings section
inline constexpr UINT IDS_PASSWORD_SWITCH = 5;   // "PWProtected"
inline constexpr UINT IDS_PASSWORD_SECTION = 6;  // where the stored password lives
inline constexpr UINT IDS_PASSWORD_KEY = 7;
inline constexpr UINT IDS_DESKTOP_CAPTION = 8;
inline constexpr UINT IDS_PASSWORD_CAPTION = 9;
inline constexpr UINT IDS_BAD_DELAY = 10;
inline constexpr UINT IDS_WRONG_OLD_PASSWORD = 11;
inline constexpr UINT IDS_NEW_PASSWORDS_DIFFER = 12;
inline constexpr UINT IDS_CANNOT_START = 13;
inline constexpr UINT IDS_CANNOT_WRITE = 14;

// Desktop dialog
inline constexpr short IDC_NO_SAVER = 201;
inline constexpr short IDC_SAVER = 202;
inline constexpr short IDC_TEST = 203;
inline constexpr short IDC_SETUP = 204;
inline constexpr short IDC_DELAY = 205;
inline constexpr short IDC_PASSWORD_PROTECTED = 206;
inline constexpr short IDC_SET_PASSWORD = 207;

// Change Password dialog
inline constexpr short IDC_OLD_PASSWORD = 301;
inline constexpr short IDC_NEW_PASSWORD = 302;
inline constexpr short IDC_RETYPED_PASSWORD = 303;
inline constexpr short IDC_OLD_PASSWORD_LABEL = 304;

inline constexpr short IDC_STATIC = -1;
