// TranslateMessage: the characters of key presses that came without characters of
// their own.
#include "win16/user/core.h"

namespace win16::user {
namespace {

// Turns a key press into a character message. TranslateMessage asks CharacterOf for the character
// under the current SHIFT and CONTROL state and puts a WM_CHAR or WM_SYSCHAR at the front of the
// queue. Presses flagged as having their text on the way are left alone.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct KeyCharacter {
  BYTE virtualKey;
  char plain;
  char withControl;  // 0: none
};

constexpr KeyCharacter kKeyCharacters[] = {
    {VK_SPACE, ' ', ' '},       {VK_RETURN, '\r', '\n'}, {VK_BACK, '\b', 0x7F},
    {VK_TAB, '\t', 0},          {VK_ESCAPE, 0x1B, 0x1B},
};

// The character a US keyboard makes for the key in the current modifier state; 0 for
// none.
char CharacterOf(WPARAM virtualKey) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // CONTROL with C gives 'C' - 'A' + 1 = 3, whatever SHIFT does.
    if (control) return static_cast<char>(virtualKey - 'A' + 1);
    return static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    if (control) return 0;
    // The string is indexed by digit: SHIFT with 2 picks '@'.
    return shift ? kShiftedDigits[virtualKey - '0'] : static_cast<char>(virtualKey);
  }
  for (const KeyCharacter& key : kKeyCharacters) {
    if (key.virtualKey == virtualKey) return control ? key.withControl : key.plain;
  }
  return 0;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool keyUp = msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
  // Key releases make no character but still count as handled.
  if (!keyDown) return keyUp ? TRUE : FALSE;
  if ((msg->lParam & kTextFollowsFlag) != 0) return TRUE;
  char character = CharacterOf(msg->wParam);
  if (character == 0) return TRUE;
  UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  MSG made = MakeMessage(msg->hwnd, message, static_cast<BYTE>(character),
                         msg->lParam & ~kTextFollowsFlag);
  // At the front, so the character is read before keys already waiting.
  PostAtFront(made);
  return TRUE;
}
