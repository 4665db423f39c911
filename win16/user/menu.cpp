// System menus: every window with WS_SYSMENU has the default one until GetSystemMenu
// (window, FALSE) gives it a copy of its own to change; GetSystemMenu(window, TRUE)
// throws the copy away again.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "win16/user/menu_internal.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

constexpr UINT kStateFlags = MF_GRAYED | MF_DISABLED;
constexpr UINT kNotFound = 0xFFFF;
// Menu handles live in a range of their own, away from window handles.
constexpr HMENU kFirstMenuHandle{0x4D01};

// What the system menu of a dialog offers here.
const MenuItem kDefaultSystemMenu[] = {
    {SC_CLOSE, "&Close\tAlt+F4", MF_ENABLED},
};

struct Menu {
  HMENU handle;
  HWND window;
  std::vector<MenuItem> items;
};

struct MenuTable {
  std::vector<std::unique_ptr<Menu>> menus;
  HMENU nextHandle = kFirstMenuHandle;
};

MenuTable& Table() {
  static MenuTable table;
  return table;
}

Menu* FindMenu(HMENU handle) {
  for (auto& menu : Table().menus) {
    if (menu->handle == handle) return menu.get();
  }
  return nullptr;
}

// Copies of windows that are gone are dropped, so that a later window never inherits one.
void DropMenusOfDeadWindows() {
  auto& menus = Table().menus;
  menus.erase(std::remove_if(menus.begin(), menus.end(),
                             [](const auto& menu) { return LookUpWindow(menu->window) == nullptr; }),
              menus.end());
}

Menu* MenuOfWindow(HWND window) {
  for (auto& menu : Table().menus) {
    if (menu->window == window) return menu.get();
  }
  return nullptr;
}

MenuItem* FindItem(Menu& menu, UINT id, UINT flags) {
  if (flags & MF_BYPOSITION) return id < menu.items.size() ? &menu.items[id] : nullptr;
  for (MenuItem& item : menu.items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

}  // namespace

std::vector<MenuItem> SystemMenuItems(HWND window) {
  if (Menu* own = MenuOfWindow(window)) return own->items;
  return std::vector<MenuItem>(std::begin(kDefaultSystemMenu), std::end(kDefaultSystemMenu));
}

bool IsSystemCommandEnabled(HWND window, UINT command) {
  for (const MenuItem& item : SystemMenuItems(window)) {
    if (item.id == command) return (item.flags & kStateFlags) == 0;
  }
  return true;
}

void ForgetSystemMenu(HWND window) {
  auto& menus = Table().menus;
  menus.erase(std::remove_if(menus.begin(), menus.end(),
                             [&](const auto& menu) { return menu->window == window; }),
              menus.end());
}

}  // namespace win16::user

using namespace win16::user;

HMENU GetSystemMenu(HWND window, BOOL revert) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || (record->style & WS_SYSMENU) == 0) return 0;
  DropMenusOfDeadWindows();
  if (revert) {
    ForgetSystemMenu(window);
    if (!record->IsChild()) PaintNonClient(*record);
    return 0;
  }
  if (Menu* own = MenuOfWindow(window)) return own->handle;
  MenuTable& table = Table();
  auto menu = std::make_unique<Menu>(
      Menu{std::exchange(table.nextHandle, HMENU(HandleValue(table.nextHandle) + 1)), window,
           std::vector<MenuItem>(std::begin(kDefaultSystemMenu), std::end(kDefaultSystemMenu))});
  HMENU handle = menu->handle;
  table.menus.push_back(std::move(menu));
  return handle;
}

BOOL EnableMenuItem(HMENU handle, UINT id, UINT flags) {
  Menu* menu = FindMenu(handle);
  MenuItem* item = menu != nullptr ? FindItem(*menu, id, flags) : nullptr;
  if (item == nullptr) return -1;
  UINT previous = item->flags & kStateFlags;
  item->flags = (item->flags & ~kStateFlags) | (flags & kStateFlags);
  return static_cast<BOOL>(previous);
}

UINT GetMenuState(HMENU handle, UINT id, UINT flags) {
  Menu* menu = FindMenu(handle);
  MenuItem* item = menu != nullptr ? FindItem(*menu, id, flags) : nullptr;
  return item != nullptr ? item->flags : kNotFound;
}
