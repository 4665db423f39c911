// Change Password: Old, New and Retype New. OK stores the new password at once when the
// old one is right and both new ones agree.
#pragma once

#include "win16/types.h"

BOOL CHANGEPASSWORDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
