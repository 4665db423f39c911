/*
 * Checks how messages are fetched: the order of posted messages, paints and timer ticks, the
 * filters of PeekMessage, the limits of the timer table and the making of characters from keys.
 * The tests mostly run their own loop, fetching with Next or PeekMessage and dispatching by hand
 * where the outcome depends on it. Time is the display's `clockMs`: a test can set it, and
 * GetMessage moves it on to the next due timer when nothing else is waiting, so the expected tick
 * times are exact. Pumping after a window is created clears its first paint out of the way.
 */
#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

using MessageLoopTest = ScriptedUserTest;

// Ignores the result of GetMessage, so WM_QUIT comes back like an ordinary message. It neither
// translates nor dispatches; a caller that needs the message handled must pass it on.
MSG Next() {
  MSG msg{};
  GetMessage(&msg, 0, 0, 0);
  return msg;
}

TEST_F(MessageLoopTest, PostedMessagesComeBeforePaintAndPaintBeforeTimers) {
  HWND hwnd = Popup(0, 0, 100, 100);
  Pump();  // the first WM_PAINT
  SetTimer(hwnd, 1, 10, 0);
  screen->clockMs = 50;  // the timer is overdue
  InvalidateRect(hwnd, nullptr, FALSE);
  PostMessage(hwnd, WM_USER, 1, 0);
  PostMessage(hwnd, WM_USER, 2, 0);
  // Posted after the two WM_USER messages, the quit must come out after them but still ahead of
  // the paint and the timer.
  PostQuitMessage(3);

  std::vector<std::pair<UINT, WPARAM>> order;
  for (int i = 0; i < 5; ++i) {
    MSG msg = Next();
    order.push_back({msg.message, msg.wParam});
    // Dispatching is needed for the order itself: a paint stays due until its handler has
    // validated the window, and would otherwise be fetched again in place of the timer.
    DispatchMessage(&msg);
  }
  EXPECT_EQ(order, (std::vector<std::pair<UINT, WPARAM>>{
                       {WM_USER, 1}, {WM_USER, 2}, {WM_QUIT, 3}, {WM_PAINT, 0}, {WM_TIMER, 1}}));
}

TEST_F(MessageLoopTest, GetMessageAnswersFalseOnQuitWithTheExitCode) {
  PostQuitMessage(42);
  MSG msg{};
  // The return value is false just for WM_QUIT, which is what ends the usual loop; the message is
  // filled in all the same, with the exit code in wParam.
  EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 42);
}

TEST_F(MessageLoopTest, ASlowFrameLeavesOneTickPendingNotAPile) {
  HWND hwnd = Popup(0, 0, 10, 10);
  Pump();
  ASSERT_EQ(SetTimer(hwnd, 200, 50, 0), 200);
  screen->clockMs = 1000;  // twenty intervals pass inside one handler

  MSG msg{};
  // PeekMessage does not wait, so the clock stays at 1000 for both calls and the second one shows
  // what is left at that moment.
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  EXPECT_EQ(msg.wParam, 200);
  EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) << "one tick, not twenty";
  // The next tick is a whole interval later.
  EXPECT_EQ(Next().time, 1050u);
  EXPECT_EQ(Next().time, 1100u);
}

TEST_F(MessageLoopTest, TicksKeepTheirRateAndShortIntervalsRunAtTenMilliseconds) {
  HWND hwnd = Popup(0, 0, 10, 10);
  Pump();
  // An interval of 0 is raised to 10 ms, which is why timer 1 ticks at 10, 20, 30 and so on.
  SetTimer(hwnd, 1, 0, 0);   // "Speed" 0
  SetTimer(hwnd, 2, 25, 0);  // due together with timer 1 at 50: creation order decides
  std::vector<std::pair<WPARAM, DWORD>> ticks;
  while (ticks.size() < 8) {
    MSG msg = Next();
    // Other messages are dropped without being dispatched, and the loop goes on until eight ticks
    // are collected.
    if (msg.message == WM_TIMER) ticks.push_back({msg.wParam, msg.time});
  }
  EXPECT_EQ(ticks, (std::vector<std::pair<WPARAM, DWORD>>{
                       {1, 10}, {1, 20}, {2, 25}, {1, 30}, {1, 40}, {1, 50}, {2, 50}, {1, 60}}));
}

TEST_F(MessageLoopTest, SetTimerAndKillTimerAnswerAsWindowsDoes) {
  HWND hwnd = Popup(0, 0, 10, 10);
  EXPECT_EQ(SetTimer(HWND(0x7777), 1, 10, 0), 0) << "no such window";
  EXPECT_EQ(SetTimer(0, 1, 10, 0), 0) << "a window-less timer needs a procedure";
  UINT accepted = 0;
  // Forty timers are asked for and a refused one answers 0, so identifiers 1 to 32 get a place and
  // 33 to 40 do not.
  for (UINT id = 1; id <= 40; ++id) {
    if (SetTimer(hwnd, id, 100, 0) == id) ++accepted;
  }
  EXPECT_EQ(accepted, 32u) << "the timer table is full at 32";
  // The table is full at this point. Replacing timer 5 takes no further place, so it succeeds
  // where a new identifier would fail.
  EXPECT_EQ(SetTimer(hwnd, 5, 300, 0), 5) << "setting an existing timer again replaces it";
  EXPECT_TRUE(KillTimer(hwnd, 5));
  // The second attempt finds nothing to remove, and 39 was refused above, so it was never set.
  EXPECT_FALSE(KillTimer(hwnd, 5));
  EXPECT_FALSE(KillTimer(hwnd, 39));
}

// Writes its arguments into the shared log, with the identifier as wParam and the time as lParam,
// so that the test can check what the procedure was given.
void CountingTimerProc(HWND, UINT message, UINT id, DWORD time) {
  Log().push_back({0, message, static_cast<WPARAM>(id), static_cast<LPARAM>(time)});
}

TEST_F(MessageLoopTest, TimerProceduresAreCalledByDispatchMessage) {
  FARPROC proc = MakeProcInstance(CountingTimerProc, 0);
  // Without a window the identifier passed in does not count: the system picks one and returns it,
  // and it is needed later to stop the timer.
  UINT id = SetTimer(0, 0, 30, proc);
  ASSERT_NE(id, 0);
  MSG msg = Next();
  EXPECT_EQ(msg.message, WM_TIMER);
  // Fetching the tick does not run the procedure; that happens here. The log must hold exactly one
  // entry afterwards, with the first tick's time of 30.
  DispatchMessage(&msg);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].wParam, id);
  EXPECT_EQ(Log()[0].lParam, 30);
  EXPECT_TRUE(KillTimer(0, id));
}

// A modal loop inside a window procedure keeps the owner's timer and paint going.
TEST_F(MessageLoopTest, NestedLoopStillDeliversTheOwnersTimerAndPaint) {
  HWND owner = Popup(0, 0, 100, 100);
  Pump();
  SetTimer(owner, 200, 50, 0);
  int ticksInside = 0;
  bool paintedInside = false;
  bool inside = false;
  CurrentAnswer() = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // The nested loop dispatches to the same window and so comes back into this function. `inside`
    // keeps a second WM_USER from starting another loop and tells the lines below which ticks and
    // paints belong to the nested one.
    if (message == WM_USER && !inside) {
      inside = true;
      // Asks for a paint once the nested loop is about to run, so a paint seen while `inside` is
      // set was delivered by that loop.
      InvalidateRect(hwnd, nullptr, TRUE);
      MSG msg;
      while (ticksInside < 3 && GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      inside = false;
      return 0;
    }
    if (message == WM_TIMER && wParam == 200 && inside) ++ticksInside;
    if (message == WM_PAINT && inside) paintedInside = true;
    return std::nullopt;
  };
  PostMessage(owner, WM_USER, 0, 0);
  MSG msg = Next();
  DispatchMessage(&msg);
  EXPECT_EQ(ticksInside, 3);
  EXPECT_TRUE(paintedInside);
  // Three ticks of 50 ms each. The clock moved just as far as the waits for the timer took it.
  EXPECT_EQ(screen->clockMs, 150u);
}

TEST_F(MessageLoopTest, PeekFiltersAndLeavesWhatItDoesNotRemove) {
  HWND a = Popup(0, 0, 10, 10);
  HWND b = Popup(20, 0, 10, 10);
  Pump();
  PostMessage(a, WM_USER, 1, 0);
  PostMessage(b, WM_USER + 5, 2, 0);
  MSG msg{};
  // The window filter skips the older message for `a`. PM_NOREMOVE leaves the found one in the
  // queue, which the next call proves by finding wParam 2 again.
  ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2);
  // Filters by message range for any window: WM_USER + 5 lies within it and plain WM_USER does
  // not. With this one removed, `b` has nothing left and the message for `a` is still waiting.
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_USER + 1, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2);
  EXPECT_FALSE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_FALSE(PostMessage(HWND(0x7777), WM_USER, 0, 0));
  EXPECT_EQ(SendMessage(HWND(0x7777), WM_USER, 0, 0), 0);
}

TEST_F(MessageLoopTest, TranslateMessageMakesCharactersOnlyForKeysWithoutTextOfTheirOwn) {
  HWND hwnd = Popup(0, 0, 10, 10);
  Pump();
  struct Case {
    UINT message;
    WPARAM key;
    bool shift, control;
    // The low word is the repeat count. In the high bits, 0x20000000 says that ALT is down, and
    // 0xC0000000 marks a release of a key that was down before.
    LPARAM lParam;
    UINT made;  // 0: nothing
    WPARAM character;
  };
  // With CTRL a letter becomes its control code: 'C' is 0x43, and its low five bits are 3. SHIFT
  // with '2' gives '@' as on a US keyboard. Function and arrow keys and releases make nothing.
  const Case cases[] = {
      {WM_KEYDOWN, 'A', false, false, 1, WM_CHAR, 'a'},
      {WM_KEYDOWN, 'A', true, false, 1, WM_CHAR, 'A'},
      {WM_KEYDOWN, 'C', false, true, 1, WM_CHAR, 3},
      {WM_KEYDOWN, '2', true, false, 1, WM_CHAR, '@'},
      {WM_KEYDOWN, VK_RETURN, false, false, 1, WM_CHAR, '\r'},
      {WM_KEYDOWN, VK_BACK, false, false, 1, WM_CHAR, '\b'},
      {WM_SYSKEYDOWN, 'X', false, false, 0x20000001, WM_SYSCHAR, 'x'},
      {WM_KEYDOWN, VK_F1, false, false, 1, 0, 0},
      {WM_KEYDOWN, VK_LEFT, false, false, 1, 0, 0},
      {WM_KEYUP, 'A', false, false, static_cast<LPARAM>(0xC0000001u), 0, 0},
      // The display brings this key's character itself.
      {WM_KEYDOWN, 'A', false, false, 1 | win16::user::kTextFollowsFlag, 0, 0},
  };
  for (const Case& c : cases) {
    auto key = [](bool down) {
      win16::InputEvent e{down ? win16::InputKind::KeyDown : win16::InputKind::KeyUp};
      return e;
    };
    // Put the modifiers into the key state the way the display would.
    win16::InputEvent state = key(true);
    // The event is wanted for its shift and ctrl fields; whatever messages its own key causes are
    // thrown away by the loop below.
    state.vk = 0xFF;
    state.shift = c.shift;
    state.ctrl = c.control;
    win16::user::TranslateInput(state);
    MSG drop;
    // The queue has to be empty before TranslateMessage runs, or the later PeekMessage could take
    // a leftover for the character it made.
    while (PeekMessage(&drop, 0, 0, 0, PM_REMOVE)) {
    }
    MSG msg{hwnd, c.message, c.key, c.lParam, 0, {0, 0}};
    // The answer is TRUE for each key message, even those that make no character, so it cannot be
    // used to tell whether one was posted.
    EXPECT_TRUE(TranslateMessage(&msg));
    MSG made{};
    bool any = PeekMessage(&made, 0, 0, 0, PM_REMOVE);
    EXPECT_EQ(any ? made.message : 0u, c.made) << "key " << c.key;
    if (any) {
      EXPECT_EQ(made.wParam, c.character) << "key " << c.key;
      EXPECT_EQ(made.hwnd, hwnd);
    }
  }
  MSG other{hwnd, WM_USER, 0, 0, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&other));
}

}  // namespace
}  // namespace nightfog_test
