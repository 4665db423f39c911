// Window classes: RegisterClass, UnregisterClass, the layer's own classes, and the
// look-ups of windows by class: GetClassName, FindWindow.
#include <memory>
#include <string>
#include <vector>

#include "win16/kernel/copy_text.h"
#include "win16/user/core.h"

namespace win16::user {
namespace {

// Class atoms share the range of string atoms (0xC000 and up), as in Windows.
constexpr ATOM kFirstClassAtom = 0xC000;

// Owns the layer's classes and the program's alike. Windows keep bare pointers to their class, so
// unique_ptr holds each entry at a fixed address while the vector grows or shrinks.
struct ClassTable {
  std::vector<std::unique_ptr<WindowClass>> classes;
  // Only counts up, so an unregistered class's atom is not reused. After 0xFFFF the 16-bit counter
  // wraps to 0, which Register takes as used up.
  ATOM nextAtom = kFirstClassAtom;
};

ClassTable& Classes() {
  static ClassTable table;
  return table;
}

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Class names compare ignoring the case of ASCII letters.
bool SameName(const std::string& a, LPCSTR b) {
  size_t i = 0;
  for (; b[i] != '\0'; ++i) {
    if (i >= a.size() || FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  // Both names must end together: with "BUTTON" stored, "BUT" leaves the loop at i = 3 against a
  // size of 6 and does not match.
  return i == a.size();
}

ATOM Register(const WNDCLASS* wndClass, bool system) {
  if (wndClass == nullptr || wndClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(wndClass->lpszClassName) || wndClass->lpszClassName[0] == '\0' ||
      wndClass->lpfnWndProc == nullptr) {
    return 0;
  }
  if (FindClass(wndClass->lpszClassName) != nullptr) return 0;
  ClassTable& table = Classes();
  if (table.nextAtom == 0) return 0;  // every atom given out
  auto entry = std::make_unique<WindowClass>();
  entry->atom = table.nextAtom++;
  // The name is copied and both string pointers are cleared below, so the entry does not depend on
  // the caller's strings.
  entry->name = wndClass->lpszClassName;
  entry->wc = *wndClass;
  entry->wc.lpszClassName = nullptr;
  entry->wc.lpszMenuName = nullptr;
  entry->system = system;
  // Read before the move, which leaves entry null.
  ATOM atom = entry->atom;
  table.classes.push_back(std::move(entry));
  return atom;
}

}  // namespace

// A value below 0x10000 is compared as an atom, any other as a name. The result is valid until the
// class is unregistered or ResetClasses runs.
const WindowClass* FindClass(LPCSTR nameOrAtom) {
  if (nameOrAtom == nullptr) return nullptr;
  for (const auto& entry : Classes().classes) {
    if (IS_INTRESOURCE(nameOrAtom)) {
      if (entry->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom))) {
        return entry.get();
      }
    } else if (SameName(entry->name, nameOrAtom)) {
      return entry.get();
    }
  }
  return nullptr;
}

ATOM RegisterSystemClass(const WNDCLASS* wndClass) { return Register(wndClass, true); }

void ResetClasses() { Classes() = ClassTable{}; }

}  // namespace win16::user

using namespace win16::user;

ATOM RegisterClass(const WNDCLASS* wndClass) { return Register(wndClass, false); }

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  const WindowClass* found = FindClass(className);
  if (found == nullptr) return FALSE;
  for (HWND handle : AllWindows()) {
    // Erasing the class frees what windowClass points to, so one window of the class, even one
    // being destroyed, is enough to refuse.
    if (LookUpWindow(handle)->windowClass == found) return FALSE;  // still in use
  }
  auto& classes = Classes().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if (it->get() == found) {
      classes.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

short GetClassName(HWND handle, LPSTR buffer, short size) {
  const Window* window = LookUpWindow(handle);
  // Size is tested before the cast below, which would turn a negative short into a huge size_t.
  if (window == nullptr || window->windowClass == nullptr || size <= 0) return 0;
  return static_cast<short>(
      win16::CopyTextToBuffer(window->windowClass->name, buffer, static_cast<size_t>(size)));
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  const WindowClass* wanted = className != nullptr ? FindClass(className) : nullptr;
  // An unknown class must stop here, because a null wanted means any class in the loop.
  if (className != nullptr && wanted == nullptr) return 0;
  std::vector<HWND> tops = TopLevelZOrder();
  // The z-order runs bottom to top, so walking it from the back lets the topmost match win. Hidden
  // windows match too.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    const Window* window = LookUpWindow(*it);
    if (window == nullptr || window->destroying) continue;
    if (wanted != nullptr && window->windowClass != wanted) continue;
    if (windowName != nullptr && window->text != windowName) continue;
    return window->handle;
  }
  return 0;
}
