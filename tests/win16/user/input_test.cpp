/*
 * Feeds made-up key, mouse and display events into the window system and checks which messages the
 * window procedures record, in what order and with which parameters. The tests build popups and
 * children, pump so that the messages of creation are done with, clear the shared log, feed
 * events, pump again and read the log. Feeding just queues input, so a check made before the
 * second pump would find nothing of it. Cursor position, clock and screen size belong to the
 * display object `screen`, which the tests change directly where an event alone does not tell
 * enough.
 */
#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

using win16::InputEvent;
using win16::InputKind;
using win16::MouseButton;

using InputTest = ScriptedUserTest;

// Coordinates are screen pixels. The tests rely on the window code to convert them, so the point
// (125, 135) fed here must reach a child as (5, 5).
InputEvent Mouse(InputKind kind, int16_t x, int16_t y, MouseButton button = MouseButton::Left) {
  InputEvent e{kind};
  e.x = x;
  e.y = y;
  e.button = button;
  return e;
}

// Modifiers travel inside the event rather than being worked out from earlier key presses. Just
// ALT can be given here; a test that needs SHIFT sets the event's `shift` field itself.
InputEvent Key(InputKind kind, uint16_t vk, bool alt = false) {
  InputEvent e{kind, vk};
  e.alt = alt;
  return e;
}

TEST_F(InputTest, KeysGoToTheFocusWindowOrElseTheActiveWindow) {
  HWND dialog = Popup(0, 0, 200, 200);
  HWND edit = Child(dialog, 1, 10, 10, 50, 20);
  Pump();
  SetFocus(edit);
  // SetFocus sends messages of its own, so the log is cleared after it and not before.
  Log().clear();
  Feed(Key(InputKind::KeyDown, 'A'));
  Feed(Key(InputKind::KeyUp, 'A'));
  Pump();
  // WM_CHAR was not fed: it is made from the key press. Both key events were waiting before the
  // pump, yet the character must come between them and not after the release.
  EXPECT_EQ(MessagesOf(edit), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
  SetFocus(0);
  Log().clear();
  Feed(Key(InputKind::KeyDown, VK_F1));
  Pump();
  // With no focus window the key falls back to the active window, the dialog. F1 stands for no
  // character, so WM_KEYDOWN stays alone.
  EXPECT_EQ(MessagesOf(dialog), std::vector<UINT>{WM_KEYDOWN});
  EXPECT_EQ(Log().back().wParam, VK_F1);
  EXPECT_EQ(Log().back().lParam, 1) << "repeat count 1, first press";
}

TEST_F(InputTest, AltF4IsASystemKeyThatClosesThroughTheSystemCommand) {
  HWND hwnd = Popup(0, 0, 200, 200);
  Pump();
  Log().clear();
  Feed(Key(InputKind::KeyDown, VK_MENU, true));
  Feed(Key(InputKind::KeyDown, VK_F4, true));
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  // There are two WM_SYSKEYDOWN because ALT itself is the first and F4 the second. The window is
  // destroyed by now, but the log still holds its handle as a plain value, so the filter goes on
  // working.
  EXPECT_EQ(MessagesOf(hwnd, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
  for (const Recorded& r : Only({WM_SYSKEYDOWN})) {
    EXPECT_NE(r.lParam & 0x20000000, 0) << "the context bit tells that ALT is down";
  }
}

TEST_F(InputTest, MouseMessagesReachTheWindowUnderTheCursorInItsClientCoordinates) {
  HWND top = Popup(100, 100, 300, 200);
  HWND child = Child(top, 5, 20, 30, 100, 50);
  Pump();
  Log().clear();
  // The child's corner lies at (100 + 20, 100 + 30) = (120, 130) on the screen, which makes this
  // point (5, 5) in the child.
  Feed(Mouse(InputKind::MouseMove, 125, 135));
  Pump();
  // The child is asked where the point lies (in screen coordinates), then its
  // DefWindowProc asks its parent about the cursor first.
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Recorded& r : Log()) seen.push_back({r.hwnd, r.message});
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{child, WM_NCHITTEST},
                                                      {child, WM_SETCURSOR},
                                                      {top, WM_SETCURSOR},
                                                      {child, WM_MOUSEMOVE}}));
  EXPECT_EQ(Log()[0].lParam, MAKELONG(125, 135));
  // WM_SETCURSOR packs two values: the hit-test result in the low word and the mouse message that
  // caused it in the high word.
  EXPECT_EQ(LOWORD(Log()[1].lParam), HTCLIENT);
  EXPECT_EQ(HIWORD(Log()[1].lParam), WM_MOUSEMOVE);
  EXPECT_EQ(Log()[3].lParam, MAKELONG(5, 5));

  // The capture window gets the mouse wherever it is, in its own coordinates.
  SetCapture(child);
  Log().clear();
  // The point (10, 10) is outside both windows, so without the capture neither of them would be
  // hit.
  Feed(Mouse(InputKind::ButtonDown, 10, 10, MouseButton::Right));
  Pump();
  ASSERT_EQ(Log().size(), 1u) << "no WM_SETCURSOR while something has the capture";
  EXPECT_EQ(Log()[0].message, WM_RBUTTONDOWN);
  EXPECT_EQ(Log()[0].hwnd, child);
  // Measured from the child's corner at (120, 130): 10 - 120 = -110 and 10 - 130 = -120. Each half
  // of lParam is therefore a signed 16-bit number.
  EXPECT_EQ(Log()[0].lParam, MAKELONG(-110, -120));
  EXPECT_EQ(Log()[0].wParam, MK_RBUTTON);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), 0);
}

// Though the mouse stays still, a window that appears under the cursor chooses its shape.
TEST_F(InputTest, AWindowThatAppearsUnderTheCursorIsAskedForItsShape) {
  // No mouse event is fed in this test. The cursor is placed on the display directly, and (150,
  // 150) falls inside the child, which covers 140 to 170 both ways.
  screen->cursor = POINT{150, 150};
  // Plain WS_POPUP without WS_VISIBLE leaves both popups hidden, so that the ShowWindow calls
  // below are what makes them appear.
  HWND away = Popup(400, 0, 100, 100, 0, 0, WS_POPUP);
  HWND under = Popup(100, 100, 100, 100, 0, 0, WS_POPUP);
  HWND child = Child(under, 1, 40, 40, 30, 30);
  Pump();
  Log().clear();
  ShowWindow(away, SW_SHOWNORMAL);
  EXPECT_TRUE(Only({WM_SETCURSOR}).empty()) << "the cursor is not over it";
  // There is no pump between showing the window and reading the log: the question about the shape
  // has to be sent from within ShowWindow.
  ShowWindow(under, SW_SHOWNORMAL);
  std::vector<std::pair<HWND, UINT>> seen;
  for (const Recorded& r : Only({WM_SETCURSOR})) seen.push_back({r.hwnd, r.message});
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{child, WM_SETCURSOR}, {under, WM_SETCURSOR}}));
  ASSERT_FALSE(seen.empty());
  // wParam names the window under the cursor, the child, and lParam looks as if a mouse move had
  // caused the message.
  EXPECT_EQ(Only({WM_SETCURSOR})[0].wParam, static_cast<WPARAM>(child));
  EXPECT_EQ(Only({WM_SETCURSOR})[0].lParam, MAKELONG(HTCLIENT, WM_MOUSEMOVE));

  // With the capture held, the capture window keeps the shape it chose.
  ShowWindow(under, SW_HIDE);
  // The window was hidden again first, so the next ShowWindow is a real appearance; the capture is
  // then the one thing that differs from the case above.
  SetCapture(away);
  Log().clear();
  ShowWindow(under, SW_SHOWNORMAL);
  EXPECT_TRUE(Only({WM_SETCURSOR}).empty());
  ReleaseCapture();
}

TEST_F(InputTest, ClickOnAnInactiveWindowActivatesItFirst) {
  HWND back = Popup(0, 0, 100, 100);
  HWND front = Popup(200, 0, 100, 100);
  Pump();
  // The popup created last is the active one, which makes `back` the inactive window that the
  // click has to bring forward.
  ASSERT_EQ(GetActiveWindow(), front);
  Log().clear();
  Feed(Mouse(InputKind::ButtonDown, 10, 10));
  Feed(Mouse(InputKind::ButtonUp, 10, 10));
  Pump();
  EXPECT_EQ(GetActiveWindow(), back);
  // WM_SETCURSOR comes twice, once before the press and once before the release. Activation has to
  // be complete before the press is delivered.
  EXPECT_EQ(MessagesOf(back, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN,
                               WM_SETCURSOR, WM_LBUTTONUP}));
  for (const Recorded& r : Only({WM_ACTIVATE})) {
    // The filter also lets through the WM_ACTIVATE that other windows get, such as `front` losing
    // its activation, so just the one for `back` is checked for the click.
    if (r.hwnd == back) {
      EXPECT_EQ(r.wParam, WA_CLICKACTIVE);
    }
  }
}

TEST_F(InputTest, TwoQuickClicksInOnePlaceMakeADoubleClick) {
  HWND hwnd = Popup(0, 0, 200, 200);
  Pump();
  struct Press {
    uint32_t atMs;
    int16_t x;
    UINT expected;
  };
  // Each press is judged against the one before it. The third, at 200 ms, is near the second in
  // time and place, yet it counts as a first press, because a double click uses up its pair and
  // three quick clicks must not give two doubles. The fourth comes 700 ms later, and the last one
  // comes after 100 ms but 30 pixels away.
  const Press presses[] = {
      {0, 50, WM_LBUTTONDOWN},     {100, 51, WM_LBUTTONDBLCLK},  // close in time and place
      {200, 50, WM_LBUTTONDOWN},   {900, 50, WM_LBUTTONDOWN},    // too slow
      {1000, 80, WM_LBUTTONDOWN},                                // too far
  };
  for (const Press& p : presses) {
    // The clock is moved by hand before the event is fed, so the gap between presses is exact and
    // does not depend on how fast the test runs.
    screen->clockMs = p.atMs;
    Log().clear();
    Feed(Mouse(InputKind::ButtonDown, p.x, 50));
    Feed(Mouse(InputKind::ButtonUp, p.x, 50));
    Pump();
    EXPECT_EQ(MessagesOf(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), std::vector<UINT>{p.expected})
        << "press at " << p.atMs;
  }
}

TEST_F(InputTest, KeyStateFollowsModifiersAndButtons) {
  HWND hwnd = Popup(0, 0, 200, 200);
  Pump();
  std::vector<short> shiftSeen;
  // The key state is read inside the handler because the events are queued together before the
  // pump. GetKeyState must tell how things stood at the message being handled, not at the last
  // event fed.
  CurrentAnswer() = [&shiftSeen](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN && wParam == VK_TAB) shiftSeen.push_back(GetKeyState(VK_SHIFT));
    return std::nullopt;
  };
  InputEvent shiftDown = Key(InputKind::KeyDown, VK_SHIFT);
  shiftDown.shift = true;
  InputEvent tab = Key(InputKind::KeyDown, VK_TAB);
  tab.shift = true;
  InputEvent tabUp = Key(InputKind::KeyUp, VK_TAB);
  tabUp.shift = true;
  Feed(shiftDown);
  Feed(tab);
  Feed(tabUp);
  Feed(Key(InputKind::KeyUp, VK_SHIFT));
  Feed(Key(InputKind::KeyDown, VK_TAB));
  Feed(Key(InputKind::KeyUp, VK_TAB));
  Pump();
  // The size is asserted first because the checks below index into the vector.
  ASSERT_EQ(shiftSeen.size(), 2u);
  // GetKeyState sets the top bit of its short while a key is down, so "down" reads as a negative
  // number.
  EXPECT_LT(shiftSeen[0], 0) << "SHIFT held while TAB went down";
  EXPECT_GE(shiftSeen[1], 0);
  // The low bit flips with each press and ignores releases; after two presses of TAB it is back at
  // 0.
  short toggled = GetKeyState(VK_TAB) & 1;
  EXPECT_EQ(toggled, 0) << "two presses toggle twice";

  Feed(Mouse(InputKind::ButtonDown, 10, 10));
  Pump();
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  Feed(Mouse(InputKind::ButtonUp, 10, 10));
  Pump();
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(MessagesOf(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(InputTest, DesktopRequestsBecomeCloseCommandsDestructionAndResizing) {
  HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
  // Made last but without WS_VISIBLE, so it stays hidden and the close request below still goes to
  // `saver`.
  HWND small = Popup(10, 10, 50, 50, 0, 0, WS_POPUP);
  Pump();
  Log().clear();
  Feed({InputKind::CloseRequest});
  Pump();
  auto commands = Only({WM_SYSCOMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].hwnd, saver);
  EXPECT_EQ(commands[0].wParam, SC_CLOSE);
  EXPECT_FALSE(IsWindow(saver)) << "DefWindowProc closes on SC_CLOSE";

  // The close request destroyed the first one, so a new full-screen window is needed for the
  // resize.
  saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
  Pump();
  Log().clear();
  // The new size is set on the display as well as in the event, so that the two agree when the
  // windows are resized.
  screen->width = 800;
  screen->height = 600;
  InputEvent resized{InputKind::ScreenResized};
  resized.width = 800;
  resized.height = 600;
  Feed(resized);
  Pump();
  RECT r;
  GetWindowRect(saver, &r);
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.bottom, 600);
  GetWindowRect(small, &r);
  // The small window keeps its right edge at 10 + 50 = 60.
  EXPECT_EQ(r.right, 60) << "only full-screen windows follow the screen";
  auto sizes = Only({WM_SIZE});
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].lParam, MAKELONG(800, 600));
  // (799, 599) is the last pixel of the new screen and lay outside the old 640 x 480 window, so it
  // shows that the added area was painted.
  EXPECT_EQ(ScreenPixel(799, 599), 0x000000u) << "the grown window is repainted with its brush";

  // Unlike the close request, which went to one window, this destroys both, the hidden one
  // included.
  Feed({InputKind::Terminate});
  Pump();
  EXPECT_FALSE(IsWindow(saver));
  EXPECT_FALSE(IsWindow(small));
}

}  // namespace
}  // namespace nightfog_test
