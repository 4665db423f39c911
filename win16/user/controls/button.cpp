// The "BUTTON" class: push buttons, default push buttons, check boxes, radio buttons
// (plain and automatic) and group boxes. A button keeps its state in its window word:
// the check state, pushed, focus, and how it is being pressed.
#include <algorithm>
#include <vector>

#include "win16/gdi/gdi.h"
#include "win16/user/controls/control_paint.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/look.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

constexpr WORD kCheckMask = 0x0003;
constexpr WORD kChecked = 0x0001;
// Whether the button looks pressed, kept apart from the two bits that say how it is held: dragging
// the mouse off the button clears this bit while kMouseDown stays.
constexpr WORD kPushed = 0x0004;
constexpr WORD kFocused = 0x0008;
constexpr WORD kMouseDown = 0x0010;  // pressed with the mouse, which is captured
constexpr WORD kSpaceDown = 0x0020;  // pressed with SPACE
constexpr short kStateWord = 0;
// The low four style bits choose the kind; BM_SETSTYLE replaces these and keeps the rest.
constexpr DWORD kKindMask = 0x0F;

enum class Kind { Push, Check, Radio, Group };

struct KindOfStyle {
  DWORD style;
  Kind kind;
  bool automatic;
  UINT dialogCode;
};

const KindOfStyle kKinds[] = {
    {BS_PUSHBUTTON, Kind::Push, false, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
    {BS_DEFPUSHBUTTON, Kind::Push, false, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
    {BS_CHECKBOX, Kind::Check, false, DLGC_BUTTON},
    {BS_AUTOCHECKBOX, Kind::Check, true, DLGC_BUTTON},
    {BS_RADIOBUTTON, Kind::Radio, false, DLGC_BUTTON | DLGC_RADIOBUTTON},
    {BS_GROUPBOX, Kind::Group, false, DLGC_STATIC},
    {BS_AUTORADIOBUTTON, Kind::Radio, true, DLGC_BUTTON | DLGC_RADIOBUTTON},
};

// Looked up from the live style each time, so BM_SETSTYLE takes effect at once. A style missing
// from the table behaves as a plain push button.
const KindOfStyle& KindOf(HWND button) {
  DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & kKindMask;
  for (const KindOfStyle& kind : kKinds) {
    if (kind.style == style) return kind;
  }
  return kKinds[0];
}

WORD State(HWND button) { return GetWindowWord(button, kStateWord); }

void SetState(HWND button, WORD state) {
  // An unchanged state causes no repaint, so mouse moves that stay inside a held button cost no
  // drawing.
  if (State(button) == state) return;
  SetWindowWord(button, kStateWord, state);
  InvalidateRect(button, nullptr, FALSE);
}

// Clears first and sets afterwards, so a bit in both masks ends up set. Checking a focused button:
// 0x0008 with kCheckMask cleared and kChecked set becomes 0x0009.
void Change(HWND button, WORD set, WORD clear) {
  SetState(button, static_cast<WORD>((State(button) & ~clear) | set));
}

bool IsInside(HWND button, LPARAM lParam) {
  RECT client;
  GetClientRect(button, &client);
  // The coordinates are signed: with the mouse captured the pointer can be left of or above the
  // button, and 0xFFFB then reads as -5. Right and bottom edges are outside, so a button 80 wide
  // accepts 0 to 79.
  short x = static_cast<short>(LOWORD(lParam));
  short y = static_cast<short>(HIWORD(lParam));
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void Paint(HWND button) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(button, &paint);
  RECT client;
  GetClientRect(button, &client);
  char text[256];
  GetWindowText(button, text, sizeof text);
  WORD state = State(button);
  ButtonLook look{text, (state & kPushed) != 0, (state & kFocused) != 0,
                  IsWindowEnabled(button) != FALSE, static_cast<UINT>(state & kCheckMask)};
  switch (KindOf(button).kind) {
    case Kind::Push:
      PaintPushButton(dc, client, look, (KindOf(button).dialogCode & DLGC_DEFPUSHBUTTON) != 0);
      break;
    case Kind::Check:
      PaintCheckBox(dc, client, look);
      break;
    case Kind::Radio:
      PaintRadioButton(dc, client, look);
      break;
    case Kind::Group:
      PaintGroupBox(dc, client, look);
      break;
  }
  EndPaint(button, &paint);
}

// Ends a press made with mouse or SPACE. The old state is kept because the bits are cleared before
// it is tested, and a click counts only if the button still looked pressed. ClickButton comes
// last, since the parent may do anything in response, even destroy the button.
void Release(HWND button, bool click) {
  WORD state = State(button);
  if (state & kMouseDown) ReleaseCapture();
  Change(button, 0, kPushed | kMouseDown | kSpaceDown);
  if (click && (state & kPushed)) ClickButton(button);
}

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT forwarded;
  if (ForwardSystemMessage(button, message, wParam, lParam, &forwarded)) return forwarded;
  const KindOfStyle& kind = KindOf(button);
  bool takesInput = kind.kind != Kind::Group;
  switch (message) {
    case WM_GETDLGCODE:
      return kind.dialogCode;
    case WM_NCHITTEST:
      // A group box frames other controls: a click inside it belongs to what lies beneath.
      if (!takesInput) return HTTRANSPARENT;
      break;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT; a group box leaves its inside alone
    case WM_PAINT:
      Paint(button);
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE: {
      // The default handling runs first, so that the repaint shows the new text or enabled state.
      LRESULT result = DefWindowProc(button, message, wParam, lParam);
      InvalidateRect(button, nullptr, FALSE);
      return result;
    }
    case BM_GETCHECK:
      return kind.kind == Kind::Check || kind.kind == Kind::Radio ? (State(button) & kCheckMask) : 0;
    case BM_SETCHECK:
      // No button here has a third state: any non-zero check is "checked".
      if (kind.kind == Kind::Check || kind.kind == Kind::Radio) {
        Change(button, wParam != 0 ? kChecked : 0, kCheckMask);
      }
      return 0;
    case BM_GETSTATE:
      // The bits for how the button is held stay private to this procedure.
      return State(button) & (kCheckMask | kPushed | kFocused);
    case BM_SETSTATE:
      // Changes only the pressed look; it starts no press, so no click follows from it.
      Change(button, wParam ? kPushed : 0, wParam ? 0 : kPushed);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = static_cast<DWORD>(GetWindowLong(button, GWL_STYLE));
      SetWindowLong(button, GWL_STYLE, static_cast<LONG>((style & ~kKindMask) | (wParam & kKindMask)));
      if (LOWORD(lParam)) InvalidateRect(button, nullptr, FALSE);
      return 0;
    }
    case WM_SETFOCUS:
      Change(button, kFocused, 0);
      ControlGotFocus(button);
      return 0;
    case WM_KILLFOCUS:
      // Losing the focus abandons a press in progress: capture and press bits go, and the parent
      // gets no click.
      Release(button, false);
      Change(button, 0, kFocused);
      return 0;
    case WM_KEYDOWN:
      // Key repeat sends more WM_KEYDOWN while SPACE is held, and a mouse press may be under way;
      // neither may start a second press.
      if (takesInput && wParam == VK_SPACE && (State(button) & (kSpaceDown | kMouseDown)) == 0) {
        Change(button, kPushed | kSpaceDown, 0);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wParam == VK_SPACE && (State(button) & kSpaceDown)) {
        Release(button, true);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!takesInput) return 0;
      // Focus comes before capture: the control that loses the focus may call ReleaseCapture in
      // its WM_KILLFOCUS, which would drop a capture taken here earlier.
      SetFocus(button);
      SetCapture(button);
      // The mouse takes over a press begun with SPACE. Clearing kSpaceDown keeps the later key
      // release from ending the press as a click.
      Change(button, kPushed | kMouseDown, kSpaceDown);
      return 0;
    case WM_MOUSEMOVE:
      if (State(button) & kMouseDown) {
        bool inside = IsInside(button, lParam);
        // While held, the button pops up when the pointer leaves and goes down again when it
        // returns.
        Change(button, inside ? kPushed : 0, inside ? 0 : kPushed);
      }
      return 0;
    case WM_LBUTTONUP:
      if (State(button) & kMouseDown) Release(button, IsInside(button, lParam));
      return 0;
  }
  return DefWindowProc(button, message, wParam, lParam);
}

// Members of the group that contains control (the group runs from the control with
// WS_GROUP at or before it to the one before the next WS_GROUP), hidden ones included.
std::vector<HWND> GroupOf(HWND control) {
  Window* parent = LookUpWindow(GetParent(control));
  std::vector<HWND> group;
  if (parent == nullptr) return group;
  // Collects up to the control, starting afresh at each WS_GROUP; the loop further down adds what
  // follows. For A(group), B, C(group), D, E, F(group) and control D, the first gives C, D and the
  // second adds E and stops at F.
  for (HWND sibling : parent->children) {
    if (GetWindowLong(sibling, GWL_STYLE) & WS_GROUP) group.clear();
    group.push_back(sibling);
    if (sibling == control) break;
  }
  const auto& siblings = parent->children;
  auto after = std::find(siblings.begin(), siblings.end(), control);
  if (after == siblings.end()) return group;
  for (++after; after != siblings.end() && (GetWindowLong(*after, GWL_STYLE) & WS_GROUP) == 0; ++after) {
    group.push_back(*after);
  }
  return group;
}

}  // namespace

void RegisterButtonClass() {
  WNDCLASS wc{};
  wc.lpfnWndProc = ButtonProc;
  // Room for the one WORD that kStateWord addresses.
  wc.cbWndExtra = 2;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kButtonClassName;
  RegisterSystemClass(&wc);
}

// Also called directly for a click without a press. The check changes before the parent is
// notified, so its BN_CLICKED handler reads the new state. Buttons that aren't automatic are only
// reported, and the parent must set their check.
void ClickButton(HWND button) {
  const KindOfStyle& kind = KindOf(button);
  if (kind.automatic && kind.kind == Kind::Check) {
    SendMessage(button, BM_SETCHECK, (State(button) & kCheckMask) ? 0 : 1, 0);
  }
  if (kind.automatic && kind.kind == Kind::Radio) {
    for (HWND member : GroupOf(button)) {
      // Asks each member for its dialog code, so check boxes and other controls in the group are
      // left alone, while non-automatic radio buttons are unchecked too.
      bool radio = (SendMessage(member, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
      if (radio) SendMessage(member, BM_SETCHECK, member == button ? 1 : 0, 0);
    }
  }
  NotifyParent(button, BN_CLICKED);
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  // The control's identifier travels in wParam, its handle in the low word of lParam and the
  // notification code in the high word.
  if (parent != 0) SendMessage(parent, WM_COMMAND, GetDlgCtrlID(control), MAKELONG(control, code));
}

// Lets menu keys and system commands reach the parent while a control has the focus. `result` is
// written only when the function returns true.
bool ForwardSystemMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_SYSKEYDOWN && message != WM_SYSKEYUP && message != WM_SYSCHAR &&
      message != WM_SYSCOMMAND) {
    return false;
  }
  HWND parent = GetParent(control);
  if (parent == 0) return false;
  *result = SendMessage(parent, message, wParam, lParam);
  return true;
}

}  // namespace win16::user
