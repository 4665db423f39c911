/*
 * Checks the life of windows: the messages sent on creation and destruction, class names,
 * geometry, hit testing and extra bytes. Windows mostly use the fixture's recorder class, whose
 * procedure logs each message before an optional answer set by the test, or else DefWindowProc,
 * handles it. Tests therefore act, then read the log, and clear it first when earlier messages
 * would get in the way. Sent messages are in the log as soon as the call returns, while posted
 * ones and WM_PAINT show up only after Pump.
 */
#include <cstring>

#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

using WindowTest = UserTest;

TEST_F(WindowTest, VisiblePopupGetsCreationActivationAndEraseInWindowsOrder) {
  CREATESTRUCT seen{};
  // Returning nullopt leaves each message to DefWindowProc, so watching does not change the
  // sequence. The lambda refers to a local variable, which works because the fixture drops the
  // answer before it resets USER.
  CurrentAnswer() = [&seen](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_CREATE) seen = *static_cast<CREATESTRUCT*>(LParamToPointer(lParam));
    return std::nullopt;
  };
  // Only the address of marker matters: it has to arrive unchanged as lpCreateParams.
  int marker = 0;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kRecorderClass, "title", WS_POPUP | WS_VISIBLE, 10, 20,
                             300, 200, 0, 0, 0, &marker);
  ASSERT_NE(hwnd, 0);
  // The whole list is compared, so an extra message fails the test just as a missing or misplaced
  // one does.
  EXPECT_EQ(MessagesOf(hwnd), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE,
                                                  WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE,
                                                  WM_SETFOCUS, WM_ACTIVATEAPP, WM_ERASEBKGND}));
  EXPECT_EQ(seen.lpCreateParams, &marker);
  EXPECT_EQ(seen.x, 10);
  EXPECT_EQ(seen.cy, 200);
  EXPECT_EQ(seen.dwExStyle, static_cast<DWORD>(WS_EX_TOPMOST));
  EXPECT_STREQ(seen.lpszName, "title");
  for (const Recorded& r : Log()) {
    if (r.message == WM_SIZE) {
      // The client size is packed with the width in the low word and the height in the high word.
      // This popup has no frame, so it equals the window size.
      EXPECT_EQ(r.lParam, MAKELONG(300, 200));
    }
    if (r.message == WM_ERASEBKGND) {
      EXPECT_NE(r.wParam, 0) << "the erase gets the client DC";
    }
    if (r.message == WM_ACTIVATE) {
      EXPECT_EQ(r.wParam, WA_ACTIVE);
    }
    if (r.message == WM_ACTIVATEAPP) {
      EXPECT_EQ(r.wParam, TRUE);
    }
  }
  EXPECT_EQ(GetActiveWindow(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);

  // The erase already happened: the WM_PAINT that follows validates without a second one.
  Log().clear();
  Pump();
  EXPECT_EQ(MessagesOf(hwnd), std::vector<UINT>{WM_PAINT});
  Log().clear();
  Pump();
  EXPECT_TRUE(Log().empty()) << "a validated window gets no more WM_PAINT";
}

// Answering WM_CREATE with -1 makes creation return 0. The window did exist for a moment, so its
// handle is taken from the first logged message to show that it is gone and got WM_DESTROY once.
TEST_F(WindowTest, CreationRefusedByWmCreateLeavesNoWindow) {
  CurrentAnswer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(Popup(0, 0, 10, 10), 0);
  ASSERT_FALSE(Log().empty());
  HWND attempted = Log().front().hwnd;
  EXPECT_FALSE(IsWindow(attempted));
  EXPECT_EQ(MessagesOf(attempted, {WM_DESTROY}).size(), 1u);
}

// The fixture has already registered "Recorder", so "recorder" counts as taken. Creating a window
// finds its class ignoring case as well, and an unknown class gives 0.
TEST_F(WindowTest, RegisterClassRefusesATakenNameIgnoringCase) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "recorder";
  EXPECT_EQ(RegisterClass(&wc), 0);
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
  EXPECT_NE(CreateWindowEx(0, "RECORDER", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0);
}

TEST_F(WindowTest, DestroyWindowTearsDownOwnedWindowsFirstThenParentBeforeChildren) {
  HWND owner = Popup(0, 0, 100, 100);
  HWND owned = Popup(10, 10, 50, 50, 0, owner);
  HWND child = Child(owner, 7, 5, 5, 20, 20);
  HWND grandchild = Child(child, 8, 1, 1, 5, 5);
  // The timer and the posted message give the destruction something to clean up, which is checked
  // at the end.
  SetTimer(owner, 1, 100, 0);
  PostMessage(owner, WM_USER, 0, 0);
  Log().clear();

  EXPECT_TRUE(DestroyWindow(owner));
  std::vector<std::pair<HWND, UINT>> destroys;
  for (const Recorded& r : Only({WM_DESTROY, WM_NCDESTROY})) destroys.push_back({r.hwnd, r.message});
  // The owned popup is finished, WM_NCDESTROY included, before the owner hears anything. Within
  // the owner's tree WM_DESTROY travels down from parent to child, and WM_NCDESTROY comes back up,
  // so a parent gets its last message after its children have had theirs.
  EXPECT_EQ(destroys, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                          {owned, WM_NCDESTROY},
                                                          {owner, WM_DESTROY},
                                                          {child, WM_DESTROY},
                                                          {grandchild, WM_DESTROY},
                                                          {grandchild, WM_NCDESTROY},
                                                          {child, WM_NCDESTROY},
                                                          {owner, WM_NCDESTROY}}));
  for (HWND h : {owner, owned, child, grandchild}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(KillTimer(owner, 1)) << "the window's timers die with it";
  Log().clear();
  Pump();
  EXPECT_TRUE(Log().empty()) << "messages posted to a dead window are dropped";
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(WindowTest, ChildGeometryWordsAndText) {
  HWND dialog = CreateWindowEx(WS_EX_DLGMODALFRAME, kRecorderClass, "",
                               WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 50, 200, 150, 0, 0, HINSTANCE(42),
                               nullptr);
  HWND control = Child(dialog, 101, 10, 20, 60, 30, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
  // Frame widths come from USER itself, so the sums below hold whatever those widths are.
  win16::user::Insets frame = win16::user::NonClientInsets(WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME);

  RECT r;
  GetClientRect(dialog, &r);
  EXPECT_EQ(r.right, 200 - frame.left - frame.right);
  EXPECT_EQ(r.bottom, 150 - frame.top - frame.bottom);
  GetWindowRect(control, &r);
  // A child's position counts from the client area of its parent, so the dialog's frame is added
  // between the dialog's corner and the child's offset.
  EXPECT_EQ(r.left, 100 + frame.left + 10);
  EXPECT_EQ(r.top, 50 + frame.top + 20);
  EXPECT_EQ(r.right - r.left, 60);
  GetClientRect(control, &r);
  // One pixel goes on each side: 60 - 2 = 58.
  EXPECT_EQ(r.right, 58) << "a bordered child loses its border to the non-client area";

  POINT p{0, 0};
  ClientToScreen(control, &p);
  // The final 1 is the control's own border, as its client area begins inside it. Taken back into
  // the dialog's client area, the point is 10 + 1 = 11 and 20 + 1 = 21.
  EXPECT_EQ(p.x, 100 + frame.left + 10 + 1);
  EXPECT_EQ(p.y, 50 + frame.top + 20 + 1);
  ScreenToClient(dialog, &p);
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 21);

  EXPECT_EQ(GetParent(control), dialog);
  // A child window has no menu; Child passes the id in that argument, and it is read back here.
  EXPECT_EQ(GetWindowWord(control, GWW_ID), 101);
  EXPECT_EQ(GetWindowWord(control, GWW_HWNDPARENT), dialog);
  EXPECT_EQ(GetWindowWord(dialog, GWW_HINSTANCE), 42);
  EXPECT_EQ(GetWindowLong(control, GWL_STYLE) & WS_TABSTOP, WS_TABSTOP);

  SetWindowText(control, "Fling Stars");
  char text[6];
  // Six bytes hold five characters and the terminator. The window keeps the full text, so its
  // length is still 11.
  EXPECT_EQ(GetWindowText(control, text, sizeof text), 5);
  EXPECT_STREQ(text, "Fling") << "truncated to the buffer and terminated";
  EXPECT_EQ(SendMessage(control, WM_GETTEXTLENGTH, 0, 0), 11);
}

TEST_F(WindowTest, WindowFromPointFindsTheDeepestVisibleEnabledChild) {
  HWND top = Popup(0, 0, 200, 200);
  HWND first = Child(top, 1, 10, 10, 100, 100);
  HWND overlapped = Child(top, 2, 50, 50, 100, 100);  // later sibling, below the first
  HWND inner = Child(first, 3, 5, 5, 20, 20);
  HWND hidden = Child(top, 4, 150, 150, 20, 20, WS_CHILD);
  HWND disabled = Child(top, 5, 150, 10, 20, 20, WS_CHILD | WS_VISIBLE | WS_DISABLED);

  struct Case {
    POINT at;
    HWND expected;
  };
  // The point 60,60 lies in both first and overlapped, and the earlier sibling wins; 130,130 is
  // only in overlapped. Hidden and disabled children are passed over, so 155,155 and 155,15 fall
  // through to top. Outside every window the result is 0.
  const Case cases[] = {
      {{16, 16}, inner},       {{60, 60}, first},  {{130, 130}, overlapped},
      {{155, 155}, top},       {{155, 15}, top},   {{300, 300}, 0},
  };
  // Without these two checks, the cases that expect top could pass for the wrong reason.
  ASSERT_FALSE(IsWindowVisible(hidden));
  ASSERT_FALSE(IsWindowEnabled(disabled));
  for (const Case& c : cases) {
    EXPECT_EQ(WindowFromPoint(c.at), c.expected) << c.at.x << "," << c.at.y;
  }
}

TEST_F(WindowTest, ExtraWindowBytesAreReadAndWrittenInRange) {
  WNDCLASS wc{};
  wc.lpfnWndProc = RecordingProc;
  // Six bytes hold a long at offset 0 and a word at offset 4, with nothing to spare.
  wc.cbWndExtra = 6;
  wc.lpszClassName = "Extra";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND hwnd = CreateWindowEx(0, "Extra", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  SetWindowLong(hwnd, 0, 0x12345678);
  SetWindowWord(hwnd, 4, 0xBEEF);
  EXPECT_EQ(GetWindowLong(hwnd, 0), 0x12345678);
  // The low word is stored first, so the word at offset 2 is the upper half of 0x12345678.
  EXPECT_EQ(GetWindowWord(hwnd, 2), 0x1234);
  EXPECT_EQ(GetWindowWord(hwnd, 4), 0xBEEF);
  // This long would need bytes 4 to 7, but the last one is 5. Reading fails as a whole rather than
  // returning the two bytes that exist.
  EXPECT_EQ(GetWindowLong(hwnd, 4), 0) << "a long past the end reads nothing";
  // A word at offset 5 would need byte 6, so not even its first byte is stored.
  EXPECT_EQ(SetWindowWord(hwnd, 5, 1), 0);
  EXPECT_EQ(GetWindowWord(hwnd, 4), 0xBEEF) << "a word past the end writes nothing";
}

}  // namespace
}  // namespace nightfog_test
