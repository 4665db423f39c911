// The system menu as a pop-up under the caption's box: UP and DOWN move the highlight,
// RETURN, a click or the underlined letter of an item chooses (ALT still held or not),
// ESCAPE, ALT or a click elsewhere closes it. Greyed items are drawn grey and cannot be
// chosen. The menu loop goes on dispatching everything else, so the windows behind keep
// their timers.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "win16/gdi/text_layout.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/look.h"
#include "win16/user/menu_internal.h"
#include "win16/rect.h"
#include "win16/user/system_menu.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

// Runs a system menu as a modal pop-up with its own message loop. TrackSystemMenu fills a
// MenuSession on its stack, splits the item texts, creates the pop-up and publishes the session
// through Current(), which is where MenuProc finds what to paint. In the loop HandleInput takes
// keyboard and mouse messages before they are dispatched and records the outcome in the session's
// done and chosen fields. The owner gets its WM_SYSCOMMAND after the pop-up has been destroyed, so
// the command runs with no menu open.
constexpr char kMenuClassName[] = "#32768";
constexpr short kItemHeight = gdi::kTextHeight + 4;
constexpr short kPaddingX = 12;
constexpr short kAcceleratorGap = 24;
constexpr short kUnderlineOffset = gdi::kTextAscent + 1;

// One item as drawn: its label without the '&', where the mnemonic underline goes, and
// the accelerator text after the tab.
struct ItemText {
  std::string label;
  int mnemonic = -1;  // byte offset in label
  std::string accelerator;
};

// "&Close\tAlt+F4" becomes label "Close", mnemonic 0 and accelerator "Alt+F4". The offset is the
// label's length when the '&' is met, which is where the next character lands. A '&' at the very
// end has nothing to underline and stays in the label.
ItemText Split(LPCSTR text) {
  ItemText item;
  const char* tab = std::strchr(text, '\t');
  std::string label = tab != nullptr ? std::string(text, tab) : std::string(text);
  if (tab != nullptr) item.accelerator = tab + 1;
  for (size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&' && i + 1 < label.size()) {
      item.mnemonic = static_cast<int>(item.label.size());
      continue;
    }
    item.label.push_back(label[i]);
  }
  return item;
}

short WidthOf(const std::string& text) {
  return static_cast<short>(gdi::TextWidth(text.data(), static_cast<int>(text.size())));
}

// State of one open menu. texts[i] belongs to items[i], and the same index is the row number on
// screen, so both vectors must stay in step.
struct MenuSession {
  HWND owner = 0;
  HWND popup = 0;
  std::vector<MenuItem> items;
  std::vector<ItemText> texts;
  short labelColumn = 0;  // width of the widest label
  // Row index. It starts on the first item even if that one is greyed, since the highlight may
  // rest on greyed items.
  int highlighted = 0;
  bool done = false;
  // 0 means dismissed without a choice, and then no command is sent.
  UINT chosen = 0;
};

// Null while no menu is open. Returned by reference so that TrackSystemMenu can set and clear it.
MenuSession*& Current() {
  static MenuSession* session = nullptr;
  return session;
}

bool IsGreyed(const MenuItem& item) { return (item.flags & (MF_GRAYED | MF_DISABLED)) != 0; }

void PaintMenu(HWND popup, const MenuSession& session) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(popup, &paint);
  RECT client;
  GetClientRect(popup, &client);
  look::Fill(dc, client, look::kWindow);
  for (size_t i = 0; i < session.items.size(); ++i) {
    // Row i covers i * kItemHeight up to (i + 1) * kItemHeight. ItemAt divides by the same height,
    // so drawing and hit testing must change together.
    RECT row{0, static_cast<int16_t>(i * kItemHeight), client.right,
             static_cast<int16_t>((i + 1) * kItemHeight)};
    bool highlighted = static_cast<int>(i) == session.highlighted;
    if (highlighted) look::Fill(dc, row, look::kHighlight);
    COLORREF colour = IsGreyed(session.items[i]) ? look::kGrayText
                      : highlighted                ? look::kHighlightText
                                                   : look::kWindowText;
    const ItemText& text = session.texts[i];
    // The row is 4 pixels taller than the text, which leaves 2 above and 2 below.
    short top = static_cast<short>(row.top + (kItemHeight - gdi::kTextHeight) / 2);
    RECT label{kPaddingX, top, client.right, static_cast<int16_t>(top + gdi::kTextHeight)};
    // Split has already taken out the '&' markers, so DT_NOPREFIX keeps any that is left as plain
    // text.
    look::Text(dc, text.label.c_str(), -1, label, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, colour);
    if (text.mnemonic >= 0) {
      // The underline takes the width of the whole character at the offset, not of a single byte.
      gdi::TextChar c = gdi::CharAt(text.label.c_str() + text.mnemonic,
                                    static_cast<int>(text.label.size()) - text.mnemonic);
      short x = static_cast<short>(kPaddingX + gdi::TextWidth(text.label.c_str(), text.mnemonic));
      look::HorizontalLine(dc, x, static_cast<short>(x + c.width),
                           static_cast<short>(top + kUnderlineOffset), colour);
    }
    RECT accelerator = label;
    accelerator.left = static_cast<int16_t>(kPaddingX + session.labelColumn + kAcceleratorGap);
    look::Text(dc, text.accelerator.c_str(), -1, accelerator, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, colour);
  }
  EndPaint(popup, &paint);
}

LRESULT MenuProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    // Reported as erased because PaintMenu fills the whole client area itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      // The pop-up exists before Current() is set and after it is cleared; painting then falls to
      // DefWindowProc.
      if (Current() != nullptr && Current()->popup == popup) {
        PaintMenu(popup, *Current());
        return 0;
      }
      break;
  }
  return DefWindowProc(popup, message, wParam, lParam);
}

void RegisterMenuClass() {
  WNDCLASS wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuProc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = kMenuClassName;
  RegisterSystemClass(&wc);
}

void Highlight(MenuSession& session, int index) {
  // Mouse moves within one row end here and cause no repaint.
  if (session.highlighted == index) return;
  session.highlighted = index;
  InvalidateRect(session.popup, nullptr, FALSE);
}

// Takes the -1 that ItemAt gives for a miss. A greyed item leaves the session untouched, so the
// menu stays open.
void Choose(MenuSession& session, int index) {
  if (index < 0 || index >= static_cast<int>(session.items.size())) return;
  if (IsGreyed(session.items[index])) return;
  session.chosen = session.items[index].id;
  session.done = true;
}

char UpperCase(char c) {
  char text[2] = {c, '\0'};
  AnsiUpper(text);
  return text[0];
}

// A letter moves the highlight to the next item it underlines, and chooses that item
// when it is the only one; a letter no item underlines does nothing.
void ChooseByLetter(MenuSession& session, char letter) {
  const int count = static_cast<int>(session.items.size());
  const char wanted = UpperCase(letter);
  std::vector<int> matches;
  // Starts below the highlight and comes to the highlighted row last: with 5 items and row 3
  // highlighted the order is 4, 0, 1, 2, 3. Repeating a shared letter therefore cycles through its
  // items.
  for (int step = 1; step <= count; ++step) {
    const int index = (session.highlighted + step) % count;
    const ItemText& text = session.texts[index];
    if (text.mnemonic >= 0 && UpperCase(text.label[text.mnemonic]) == wanted) matches.push_back(index);
  }
  if (matches.empty()) return;
  Highlight(session, matches.front());
  // A greyed item that is the only match gets the highlight but is not chosen.
  if (matches.size() == 1) Choose(session, matches.front());
}

int ItemAt(const MenuSession& session, LPARAM lParam) {
  // Signed, because the captured mouse can be left of or above the pop-up.
  short x = static_cast<short>(LOWORD(lParam));
  short y = static_cast<short>(HIWORD(lParam));
  RECT client;
  GetClientRect(session.popup, &client);
  if (!Contains(client, POINT{x, y})) return -1;
  return y / kItemHeight;
}

// Keyboard and mouse belong to the menu while it is open; true when msg was its.
bool HandleInput(MenuSession& session, const MSG& msg) {
  int count = static_cast<int>(session.items.size());
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      switch (msg.wParam) {
        case VK_UP:
          // Adding count keeps the remainder from going negative: from row 0 of 5, (0 - 1 + 5) % 5
          // is 4. count is not 0, as TrackSystemMenu does not open an empty menu.
          Highlight(session, (session.highlighted - 1 + count) % count);
          break;
        case VK_DOWN:
          Highlight(session, (session.highlighted + 1) % count);
          break;
        case VK_RETURN:
          Choose(session, session.highlighted);
          break;
        case VK_ESCAPE:
        case VK_MENU:
          session.done = true;
          break;
        default:
          TranslateMessage(&msg);  // the letter comes back as WM_CHAR or WM_SYSCHAR
          break;
      }
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
      ChooseByLetter(session, static_cast<char>(msg.wParam));
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return true;
    case WM_MOUSEMOVE:
      // lParam is relative to msg.hwnd, so it can be matched to a row when that is the pop-up.
      if (msg.hwnd == session.popup) {
        int item = ItemAt(session, msg.lParam);
        if (item >= 0) Highlight(session, item);
      }
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press on a row does not choose yet; the release does, so the user can still drag to
      // another row.
      if (msg.hwnd != session.popup || ItemAt(session, msg.lParam) < 0) session.done = true;
      return true;
    case WM_LBUTTONUP:
      // The release of the click that opened the menu lands outside it and is ignored.
      if (msg.hwnd == session.popup) Choose(session, ItemAt(session, msg.lParam));
      return true;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return true;
  }
  return false;
}

// Screen rectangle for the pop-up, one pixel below the box. With labels 60 wide and accelerators
// 40, the width is 12 + 60 + 24 + 40 + 12 = 148 plus two borders; without accelerators the gap and
// their column drop out.
RECT MenuRect(HWND window, const MenuSession& session) {
  RECT box = SystemMenuBox(window);
  RECT frame;
  GetWindowRect(window, &frame);
  short width = static_cast<short>(2 * kPaddingX + session.labelColumn + 2 * kBorderWidth);
  short acceleratorColumn = 0;
  for (const ItemText& text : session.texts) acceleratorColumn = std::max(acceleratorColumn, WidthOf(text.accelerator));
  if (acceleratorColumn > 0) width = static_cast<short>(width + kAcceleratorGap + acceleratorColumn);
  short height = static_cast<short>(session.items.size() * kItemHeight + 2 * kBorderWidth);
  short left = static_cast<short>(frame.left + box.left);
  short top = static_cast<short>(frame.top + box.bottom + 1);
  return RECT{left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};
}

}  // namespace

void TrackSystemMenu(HWND window) {
  // The loop below dispatches messages to other windows, whose handlers could ask for a menu
  // again; a second one is refused.
  if (Current() != nullptr || IsEmpty(SystemMenuBox(window))) return;
  MenuSession session;
  session.owner = window;
  session.items = SystemMenuItems(window);
  if (session.items.empty()) return;
  for (const MenuItem& item : session.items) {
    session.texts.push_back(Split(item.text));
    session.labelColumn = std::max(session.labelColumn, WidthOf(session.texts.back().label));
  }
  RegisterMenuClass();
  RECT r = MenuRect(window, session);
  session.popup = CreateWindowEx(WS_EX_TOPMOST, kMenuClassName, "", WS_POPUP | WS_BORDER, r.left, r.top,
                                 Width(r), Height(r), window, 0, 0, nullptr);
  if (session.popup == 0) return;
  // Set before the pop-up is shown, so that its first WM_PAINT finds the session.
  Current() = &session;
  ShowWindow(session.popup, SW_SHOWNOACTIVATE);
  // With the capture, clicks outside the pop-up reach this loop too and can close the menu.
  SetCapture(session.popup);

  MSG msg;
  // A dispatched message may destroy either window, which also ends the menu.
  while (!session.done && IsWindow(session.popup) && IsWindow(window)) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The quit message was meant for the outer loop, so it is posted again with its exit code.
      PostQuitMessage(static_cast<short>(msg.wParam));
      break;
    }
    // A message filter hook sees the message first and can keep it from the menu.
    if (CallMsgFilter(&msg, MSGF_MENU)) continue;
    if (HandleInput(session, msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  Current() = nullptr;
  if (GetCapture() == session.popup) ReleaseCapture();
  DestroyWindow(session.popup);
  // The owner may have gone while the menu was open.
  if (session.chosen != 0 && IsWindow(window)) SendMessage(window, WM_SYSCOMMAND, session.chosen, 0);
}

}  // namespace win16::user
