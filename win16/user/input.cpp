// Input events of the display become messages: keys to the focus window, mouse to
// the capture window or the window under the cursor, focus changes of the desktop to
// activation, close requests, termination and screen size changes.
#include <array>
#include <cstdlib>

#include "win16/user/core.h"
#include "win16/rect.h"

namespace win16::user {
namespace {

// The two bits kept for a key in InputState::keys: held now, and flipped with each new press.
constexpr BYTE kKeyDown = 0x80;
constexpr BYTE kKeyToggled = 0x01;
constexpr WORD kVkF10 = 0x79;
// Bits 29, 30 and 31 of a key message's lParam; the low word holds the repeat count.
constexpr LPARAM kAltContext = 0x20000000;
constexpr LPARAM kPreviouslyDown = 0x40000000;
constexpr LPARAM kReleased = static_cast<LPARAM>(0x80000000u);
// Two presses of a button this close in time and place make a double click.
constexpr uint32_t kDoubleClickMs = 500;

// Joins a button's three messages to its slot in the key table and its flag in the wParam of mouse
// messages.
struct ButtonMessages {
  UINT down, up, doubleClick;
  BYTE virtualKey;
  WPARAM keyFlag;
};

// MessagesOf uses the MouseButton value as the index, so the rows must stay in the order of that
// enumeration.
constexpr ButtonMessages kButtons[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, VK_LBUTTON, MK_LBUTTON},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, VK_RBUTTON, MK_RBUTTON},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, VK_MBUTTON, MK_MBUTTON},
};

// The press that a following one may pair with to make a double click. While valid is false there
// is none, and the other fields mean nothing.
struct LastPress {
  bool valid = false;
  MouseButton button = MouseButton::Left;
  HWND window = 0;
  uint32_t timeMs = 0;
  POINT at{};
};

struct InputState {
  std::array<BYTE, 256> keys{};
  LastPress lastPress;
  // The characters a display delivers after a key press belong to the window that got
  // the press, as TranslateMessage would post them: a press that opens a dialog (the
  // password request of a saver woken by a letter) must not type into it.
  bool charsFollowKey = false;
  HWND charTarget = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

const ButtonMessages& MessagesOf(MouseButton button) {
  return kButtons[static_cast<size_t>(button)];
}

bool IsDown(BYTE virtualKey) { return (State().keys[virtualKey] & kKeyDown) != 0; }

// The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
// From 0x00 a press gives 0x81, a repeat keeps 0x81, the release gives 0x01 and the next press
// 0x80.
void SetKey(BYTE virtualKey, bool down) {
  BYTE& key = State().keys[virtualKey];
  if (down && (key & kKeyDown) == 0) key ^= kKeyToggled;
  key = static_cast<BYTE>(down ? (key | kKeyDown) : (key & ~kKeyDown));
}

// The event's modifier flags are the modifier state at that moment, unless the event
// is the press or release of the modifier itself.
void TakeModifiers(const InputEvent& event) {
  struct Modifier {
    BYTE virtualKey;
    bool InputEvent::*flag;
  };
  static constexpr Modifier kModifiers[] = {
      {VK_SHIFT, &InputEvent::shift}, {VK_CONTROL, &InputEvent::ctrl}, {VK_MENU, &InputEvent::alt}};
  for (const Modifier& m : kModifiers) {
    if (event.vk != m.virtualKey) SetKey(m.virtualKey, event.*(m.flag));
  }
}

// The active window stands in only when there is no focus window. A focus window that does not
// accept input yields 0, and the key is dropped rather than passed on.
HWND KeyboardTarget() {
  HWND target = GetFocus();
  if (target == 0) target = GetActiveWindow();
  Window* window = LookUpWindow(target);
  return window != nullptr && AcceptsInput(*window) ? target : 0;
}

void PostKey(const InputEvent& event) {
  bool down = event.kind == InputKind::KeyDown;
  BYTE virtualKey = static_cast<BYTE>(event.vk);
  bool wasDown = IsDown(virtualKey);
  TakeModifiers(event);
  SetKey(virtualKey, down);
  HWND target = KeyboardTarget();
  if (down) {
    State().charsFollowKey = event.textFollows;
    State().charTarget = event.textFollows ? target : 0;
  }
  if (target == 0) return;
  bool system = event.alt || virtualKey == kVkF10;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = 1;
  if (event.alt) lParam |= kAltContext;
  if (!down) lParam |= kPreviouslyDown | kReleased;
  if (down && wasDown) lParam |= kPreviouslyDown;
  if (down && event.textFollows) lParam |= kTextFollowsFlag;
  PostMessage(target, message, virtualKey, lParam);
}

void PostChar(const InputEvent& event) {
  const InputState& state = State();
  HWND target = state.charsFollowKey ? state.charTarget : KeyboardTarget();
  Window* window = LookUpWindow(target);
  if (window == nullptr || !AcceptsInput(*window)) return;
  PostMessage(target, event.alt ? WM_SYSCHAR : WM_CHAR, event.ch, event.alt ? 1 | kAltContext : 1);
}

// Reads the key table, so PostMouse has to record the button first: a press then includes its own
// button flag, and a release does not.
WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  for (const ButtonMessages& b : kButtons) {
    if (IsDown(b.virtualKey)) flags |= b.keyFlag;
  }
  if (IsDown(VK_SHIFT)) flags |= MK_SHIFT;
  if (IsDown(VK_CONTROL)) flags |= MK_CONTROL;
  return flags;
}

bool WantsDoubleClicks(const Window& window) {
  return window.windowClass != nullptr && (window.windowClass->wc.style & CS_DBLCLKS) != 0;
}

// Chooses between the plain and the double-click message and updates the last press as it does so,
// so call it once for each press. A press that completes no pair becomes the first of a possible
// new one.
UINT PressMessage(const InputEvent& event, const Window& target) {
  const ButtonMessages& messages = MessagesOf(event.button);
  LastPress& last = State().lastPress;
  uint32_t now = CurrentDisplay().NowMs();
  short slackX = static_cast<short>(GetSystemMetrics(SM_CXDOUBLECLK) / 2);
  short slackY = static_cast<short>(GetSystemMetrics(SM_CYDOUBLECLK) / 2);
  // The unsigned difference survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 is 32 ms. The
  // slack is half the metric to either side, so a metric of 4 allows 2 pixels.
  bool doubleClick = last.valid && last.button == event.button && last.window == target.handle &&
                     now - last.timeMs <= kDoubleClickMs && std::abs(event.x - last.at.x) <= slackX &&
                     std::abs(event.y - last.at.y) <= slackY && WantsDoubleClicks(target);
  if (doubleClick) {
    last.valid = false;  // a third press starts a new pair
    return messages.doubleClick;
  }
  last = LastPress{true, event.button, target.handle, now, POINT{event.x, event.y}};
  return messages.down;
}

// Records the button, finds the target, offers activation and the cursor choice by sending, and
// only then posts the mouse message. The sent messages run window procedures at once, which is why
// the target is looked up again after them.
void PostMouse(const InputEvent& event) {
  POINT at{event.x, event.y};
  bool press = event.kind == InputKind::ButtonDown;
  if (event.kind != InputKind::MouseMove) SetKey(MessagesOf(event.button).virtualKey, press);
  HWND captured = GetCapture();
  HWND target = captured != 0 ? captured : WindowFromPoint(at);
  Window* window = LookUpWindow(target);
  if (window == nullptr || !AcceptsInput(*window)) return;
  UINT message = WM_MOUSEMOVE;
  if (event.kind == InputKind::ButtonDown) message = PressMessage(event, *window);
  if (event.kind == InputKind::ButtonUp) message = MessagesOf(event.button).up;

  if (press && captured == 0) {
    HWND top = TopLevelOf(*window).handle;
    if (GetActiveWindow() != top) {
      // The answer settles two separate things: whether the window is activated, and whether the
      // press is swallowed.
      LRESULT answer = SendMessage(target, WM_MOUSEACTIVATE, static_cast<WPARAM>(top), MAKELONG(HTCLIENT, message));
      if (answer != MA_NOACTIVATE && answer != MA_NOACTIVATEANDEAT) {
        ActivateWindow(top, WA_CLICKACTIVE);
      }
      // A swallowed press sends no WM_SETCURSOR and posts no button message.
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
    }
  }
  if (captured == 0) {
    if (LookUpWindow(target) == nullptr) return;
    SendMessage(target, WM_SETCURSOR, static_cast<WPARAM>(target), MAKELONG(HTCLIENT, message));
  }
  // The pointer fetched earlier may dangle if a handler destroyed the window, so it must be
  // replaced before use.
  if ((window = LookUpWindow(target)) == nullptr) return;
  // Taken after the handlers ran, since they may have moved the window. A cursor at 120, 90 over a
  // client origin of 100, 50 gives 20, 40; with capture the results can be negative.
  POINT origin = ClientOriginOnScreen(*window);
  PostMessage(target, message, MouseKeyFlags(),
              MAKELONG(static_cast<short>(at.x - origin.x), static_cast<short>(at.y - origin.y)));
}

// Without an active window, the search runs from the end of the order to the first window with the
// visible style. The request is posted as a system command, so the window's procedure answers it.
void RequestClose() {
  HWND target = GetActiveWindow();
  if (target == 0) {
    const auto& z = TopLevelZOrder();
    for (auto it = z.rbegin(); it != z.rend() && target == 0; ++it) {
      Window* window = LookUpWindow(*it);
      if (window != nullptr && window->HasVisibleStyle()) target = *it;
    }
  }
  if (target != 0) PostMessage(target, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void DestroyEveryTopLevelWindow() {
  // A copy, because destroying windows changes the list being walked.
  std::vector<HWND> tops = TopLevelZOrder();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) DestroyWindow(*it);
}

// Full-screen windows follow the screen; the compositor notices the new size itself.
void FollowScreenSize(const InputEvent& event) {
  RECT oldScreen = PresentedScreenRect();
  // Also a copy: SetWindowPos calls into window procedures, which may create, destroy or reorder
  // windows. Hence the lookup for each handle too.
  std::vector<HWND> tops = TopLevelZOrder();
  for (HWND handle : tops) {
    Window* window = LookUpWindow(handle);
    if (window == nullptr || !(window->rect == oldScreen)) continue;
    SetWindowPos(handle, 0, 0, 0, event.width, event.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace

void TranslateInput(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
      PostKey(event);
      break;
    case InputKind::Char:
      PostChar(event);
      break;
    case InputKind::MouseMove:
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
      PostMouse(event);
      break;
    case InputKind::FocusLost:
      DeactivateApplication();
      break;
    case InputKind::FocusGained:
      ReactivateApplication();
      break;
    case InputKind::CloseRequest:
      RequestClose();
      break;
    case InputKind::Exposed:
      if (Window* window = LookUpWindow(event.window)) {
        InvalidateExposed(*window, RECT{event.x, event.y, static_cast<int16_t>(event.x + event.width),
                                        static_cast<int16_t>(event.y + event.height)});
      }
      break;
    case InputKind::Terminate:
      DestroyEveryTopLevelWindow();
      // A modal loop whose dialog went with them looks again only when a message comes.
      PostMessage(0, WM_NULL, 0, 0);
      break;
    case InputKind::ScreenResized:
      FollowScreenSize(event);
      break;
    case InputKind::Moved:
      // Where the desktop put it; the window hears WM_MOVE as after any move.
      if (Window* window = LookUpWindow(event.window); window != nullptr && !window->IsChild()) {
        SetWindowPos(event.window, 0, event.x, event.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
  }
}

void ResetInput() { State() = InputState{}; }

void ForgetPressedButton(MouseButton button) {
  SetKey(MessagesOf(button).virtualKey, false);
  State().lastPress.valid = false;
}

}  // namespace win16::user

using namespace win16::user;
// The rectangle value forms, for the calls below as for the module's own code.
using win16::Contains, win16::Height, win16::Intersect, win16::IsEmpty, win16::Offset, win16::Union,
    win16::Width, win16::operator==;

// A held key gives a negative result and the toggle is bit 0: held and toggled is 0xFF81, or -127,
// while released and toggled is 1. The cast to BYTE keeps the index inside the table.
short GetKeyState(short virtualKey) {
  BYTE key = State().keys[static_cast<BYTE>(virtualKey)];
  uint16_t state = static_cast<uint16_t>(((key & kKeyDown) != 0 ? 0xFF80 : 0) | (key & kKeyToggled));
  return static_cast<short>(state);
}
