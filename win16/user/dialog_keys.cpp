// The dialog keyboard: TAB and SHIFT+TAB over the tab stops, arrows within a group,
// RETURN for the default button, ESCAPE for cancel; and the walks over the controls
// that they use.
#include <vector>

#include "win16/user/dialog_internal.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

std::vector<HWND> ControlsOf(HWND dialog) {
  Window* window = LookUpWindow(dialog);
  return window != nullptr ? window->children : std::vector<HWND>{};
}

DWORD StyleOf(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)); }

UINT DialogCode(HWND control, const MSG* msg = nullptr) {
  return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg != nullptr ? msg->wParam : 0,
                                       msg != nullptr ? PointerToLParam(msg) : 0));
}

// A control the keyboard can move to: visible, enabled and not a mere label. The
// dialog itself may not be shown yet (during WM_INITDIALOG).
bool CanTakeFocus(HWND control) {
  Window* window = LookUpWindow(control);
  return window != nullptr && window->HasVisibleStyle() && window->IsEnabled() &&
         (DialogCode(control) & DLGC_STATIC) == 0;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i] == control) return static_cast<int>(i);
  }
  return -1;
}

// Steps cyclically from start (exclusive) over controls, returning the first that
// passes; start itself is tried last.
template <typename Test>
HWND Step(const std::vector<HWND>& controls, int start, bool previous, Test passes) {
  int count = static_cast<int>(controls.size());
  for (int n = 1; n <= count; ++n) {
    int i = ((start + (previous ? -n : n)) % count + count) % count;
    if (passes(controls[i])) return controls[i];
  }
  return 0;
}

// The group of a control runs from the control with WS_GROUP at or before it (or the
// first control) to the control before the next WS_GROUP.
std::vector<HWND> GroupOf(const std::vector<HWND>& controls, int index) {
  int first = index;
  while (first > 0 && (StyleOf(controls[first]) & WS_GROUP) == 0) --first;
  std::vector<HWND> group{controls[first]};
  for (size_t i = first + 1; i < controls.size() && (StyleOf(controls[i]) & WS_GROUP) == 0; ++i) {
    group.push_back(controls[i]);
  }
  return group;
}

bool IsAutoRadioButton(HWND control) {
  return (DialogCode(control) & DLGC_RADIOBUTTON) != 0 && (StyleOf(control) & 0x0F) == BS_AUTORADIOBUTTON;
}

void MoveInGroup(HWND dialog, HWND focus, bool previous) {
  HWND target = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
  if (target == 0 || target == focus) return;
  SetDialogFocus(dialog, target);
  // Moving onto an automatic radio button chooses it, as a click would.
  if (IsAutoRadioButton(target)) ClickButton(target);
}

// The id RETURN sends: the push button showing the default border (the focused one, when
// a push button has the focus), else the dialog's default.
void PressDefault(HWND dialog) {
  for (HWND control : ControlsOf(dialog)) {
    if ((DialogCode(control) & DLGC_DEFPUSHBUTTON) == 0) continue;
    if (!IsWindowEnabled(control)) return;
    SendMessage(dialog, WM_COMMAND, GetDlgCtrlID(control), MAKELONG(control, BN_CLICKED));
    return;
  }
  WORD id = LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
  HWND button = GetDlgItem(dialog, static_cast<short>(id));
  if (button != 0 && !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
}

bool IsPressed(short virtualKey) { return GetKeyState(virtualKey) < 0; }

// The dialog's own handling of a key; false leaves the key to the control.
bool HandleKey(HWND dialog, const MSG& msg) {
  HWND focus = msg.hwnd;
  UINT code = focus != dialog ? DialogCode(focus, &msg) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  switch (msg.wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      HWND target = GetNextDlgTabItem(dialog, focus != dialog ? focus : 0, IsPressed(VK_SHIFT));
      if (target != 0) SetDialogFocus(dialog, target);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (code & DLGC_WANTARROWS) return false;
      if (focus != dialog) MoveInGroup(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
      return true;
    case VK_RETURN:
      PressDefault(dialog);
      return true;
    case VK_ESCAPE:
      // CTRL+ESCAPE is the task-list command, which the dialog's default handling makes.
      if (IsPressed(VK_CONTROL)) {
        SendMessage(dialog, WM_KEYDOWN, msg.wParam, msg.lParam);
      } else {
        SendCancel(dialog);
      }
      return true;
  }
  return false;
}

// The letter a single "&" marks in a control's text, upper-cased; 0 for none.
char MnemonicOf(HWND control) {
  char text[256] = "";
  GetWindowText(control, text, sizeof text);
  for (int i = 0; text[i] != '\0' && text[i + 1] != '\0'; ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1] >= 'a' && text[i + 1] <= 'z' ? static_cast<char>(text[i + 1] - 'a' + 'A') : text[i + 1];
    ++i;
  }
  return 0;
}

constexpr UINT kLabelledCodes = DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON |
                                DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON;

// A mnemonic: the next control (after the focus) whose text marks the letter. A label
// hands the focus to the control after it; a button is pressed, as a click would.
bool HandleMnemonic(HWND dialog, HWND focus, WPARAM ch) {
  if (ch > 0x7F || ch <= ' ') return false;
  char wanted = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : static_cast<char>(ch);
  std::vector<HWND> controls = ControlsOf(dialog);
  int start = IndexOf(controls, focus);
  if (start < 0) start = static_cast<int>(controls.size()) - 1;
  HWND marked = Step(controls, start, false, [wanted](HWND c) {
    Window* window = LookUpWindow(c);
    return window != nullptr && window->HasVisibleStyle() && window->IsEnabled() &&
           (DialogCode(c) & kLabelledCodes) != 0 && MnemonicOf(c) == wanted;
  });
  if (marked == 0) return false;
  if (DialogCode(marked) & DLGC_STATIC) {
    HWND target = Step(controls, IndexOf(controls, marked), false, CanTakeFocus);
    if (target != 0) SetDialogFocus(dialog, target);
    return true;
  }
  bool pushButton = (DialogCode(marked) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
  if (!pushButton) SetDialogFocus(dialog, marked);
  ClickButton(marked);
  return true;
}

}  // namespace
}  // namespace win16::user

using namespace win16::user;

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (msg == nullptr || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsSelfOrDescendant(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN && HandleKey(dialog, *msg)) return TRUE;
  // ALT+letter anywhere; the letter alone where the focus takes no characters.
  bool takesCharacters = msg->hwnd != dialog && (DialogCode(msg->hwnd, msg) & DLGC_WANTCHARS) != 0;
  if ((msg->message == WM_SYSCHAR || (msg->message == WM_CHAR && !takesCharacters)) &&
      HandleMnemonic(dialog, msg->hwnd, msg->wParam)) {
    return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls = ControlsOf(dialog);
  if (controls.empty()) return 0;
  int start = IndexOf(controls, control);
  if (start < 0) start = previous ? 0 : static_cast<int>(controls.size()) - 1;
  HWND found = Step(controls, start, previous != FALSE, [](HWND c) {
    return (StyleOf(c) & WS_TABSTOP) != 0 && CanTakeFocus(c);
  });
  return found != 0 ? found : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> controls = ControlsOf(dialog);
  int index = IndexOf(controls, control);
  if (index < 0) return 0;
  std::vector<HWND> group = GroupOf(controls, index);
  HWND found = Step(group, IndexOf(group, control), previous != FALSE, CanTakeFocus);
  return found != 0 ? found : control;
}
