// What the dialog manager and the caption painter need of the system menus.
#pragma once

#include <vector>

#include "win16/types.h"
#include "win16/user/user.h"

namespace win16::user {

struct MenuItem {
  UINT id;
  LPCSTR text;  // '&' marks the mnemonic, '\t' starts the accelerator text
  UINT flags;   // MF_GRAYED, MF_DISABLED
};

// The items of the window's system menu as they are now (its own copy or the default).
std::vector<MenuItem> SystemMenuItems(HWND window);
// False when the window's system menu greys or disables the command.
bool IsSystemCommandEnabled(HWND window, UINT command);
// The window is going: its copy of the menu goes with it.
void ForgetSystemMenu(HWND window);

}  // namespace win16::user
