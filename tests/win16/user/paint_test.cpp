/*
 * Checks what reaches the screen and when: how invalid areas turn into paints and erasures, how
 * drawing is clipped, which drawing calls the trace records, how windows are looked up, and how a
 * captioned window looks. The tests read two kinds of evidence, the log of messages and single
 * screen pixels. An invalid area turns into WM_PAINT during a pump, whereas showing a window
 * erases it at once; where a test reads the log without pumping first, that difference is the
 * point.
 */
#include "tests/win16/user/user_fixture.h"
#include "win16/user/system_menu.h"

#include <cctype>
#include <string>

namespace nightfog_test {
namespace {

using PaintTest = ScriptedUserTest;

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

// The rectangle reaches far past the window on all sides on purpose: what stays unpainted around
// it was kept so by the clipping of the device context.
void FillWhite(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  RECT r{-100, -100, 1000, 1000};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(hwnd, dc);
}

TEST_F(PaintTest, InvalidRegionsBecomeOnePaintThatErasesWhenAsked) {
  HWND hwnd = Popup(0, 0, 200, 100);
  Pump();
  PAINTSTRUCT seen{};
  bool erasedInsidePaint = false;
  CurrentAnswer() = [&](HWND h, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_PAINT) {
      // Comparing the log's size before and after BeginPaint shows that the erase was sent from
      // within that call and not ahead of WM_PAINT.
      size_t before = Log().size();
      BeginPaint(h, &seen);
      erasedInsidePaint = Log().size() > before && Log().back().message == WM_ERASEBKGND;
      EndPaint(h, &seen);
      return 0;
    }
    return std::nullopt;
  };
  RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
  // The two areas merge into their bounding box: left 10 from `a`, top 5 from `b`, right 60 from
  // `b`, bottom 20 from `a`. One of them asking for an erase is enough for the whole.
  InvalidateRect(hwnd, &a, FALSE);
  InvalidateRect(hwnd, &b, TRUE);
  Log().clear();
  Pump();
  EXPECT_EQ(MessagesOf(hwnd), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_TRUE(erasedInsidePaint);
  EXPECT_EQ(seen.rcPaint.left, 10);
  EXPECT_EQ(seen.rcPaint.top, 5);
  EXPECT_EQ(seen.rcPaint.right, 60);
  EXPECT_EQ(seen.rcPaint.bottom, 20);
  EXPECT_FALSE(seen.fErase) << "the class brush erased it";

  InvalidateRect(hwnd, nullptr, FALSE);
  // Validating before the pump takes the pending paint back, so no message arrives at all.
  ValidateRect(hwnd, nullptr);
  Log().clear();
  Pump();
  EXPECT_TRUE(Log().empty());
}

TEST_F(PaintTest, ChildrenArePaintedAfterTheirParentAndDrawOnlyInsideThemselves) {
  HWND top = Popup(100, 100, 200, 200);
  HWND child = Child(top, 1, 20, 20, 50, 50);
  Pump();
  // Just the parent is invalidated; the child, which lies inside it, is due for a paint as well
  // and gets it second, or the parent's erase would cover it.
  InvalidateRect(top, nullptr, TRUE);
  Log().clear();
  Pump();
  EXPECT_EQ(Only({WM_PAINT}).size(), 2u);
  EXPECT_EQ(Only({WM_PAINT})[0].hwnd, top);
  EXPECT_EQ(Only({WM_PAINT})[1].hwnd, child);

  FillWhite(child);
  Pump();
  EXPECT_EQ(ScreenPixel(120, 120), kWhite);
  // The child covers 100 + 20 = 120 up to but not including 170, so 169 is its last pixel and 170
  // belongs to the parent.
  EXPECT_EQ(ScreenPixel(169, 169), kWhite);
  EXPECT_EQ(ScreenPixel(170, 170), kBlack) << "clipped to the child";
  EXPECT_EQ(ScreenPixel(119, 120), kBlack);
}

TEST_F(PaintTest, HidingAChildLetsTheParentRepaintWhereItWas) {
  HWND top = Popup(0, 0, 200, 200);
  HWND child = Child(top, 1, 20, 20, 50, 50);
  Pump();
  FillWhite(child);
  Pump();
  ASSERT_EQ(ScreenPixel(30, 30), kWhite);
  Log().clear();
  ShowWindow(child, SW_HIDE);
  Pump();
  // The parent is told to erase too; without that the child's white pixels would stay on the
  // screen.
  EXPECT_EQ(MessagesOf(top, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  EXPECT_EQ(ScreenPixel(30, 30), kBlack);
  EXPECT_FALSE(IsWindowVisible(child));

  // Showing it again erases it at once.
  Log().clear();
  ShowWindow(child, SW_SHOW);
  EXPECT_EQ(MessagesOf(child, {WM_SHOWWINDOW, WM_ERASEBKGND}),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_ERASEBKGND}));
  EXPECT_EQ(GetActiveWindow(), top) << "showing a child activates nothing";
}

TEST_F(PaintTest, TheTraceCoversTheWindowsOfTheTracedClassOnly) {
  win16::StringTrace trace;
  // Class names compare ignoring case.
  std::string tracedClass = kRecorderClass;
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char can hold.
  for (char& c : tracedClass) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  win16::SetClassTrace(tracedClass.c_str(), &trace);
  WNDCLASS other{};
  other.lpfnWndProc = RecordingProc;
  other.lpszClassName = "Other";
  ASSERT_NE(RegisterClass(&other), 0);
  // Visible from the start, so it is erased and drawn on like the others, yet must leave nothing
  // in the trace.
  HWND untraced = CreateWindowEx(0, "Other", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
  HWND first = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
  EXPECT_EQ(trace.Text(), "FillRect 0 0 640 480\n") << "the erase of the first showing";

  trace.Clear();
  HWND second = Popup(0, 0, 10, 10);
  for (HWND hwnd : {untraced, first, second}) {
    HDC dc = GetDC(hwnd);
    MoveTo(dc, 1, 2);
    LineTo(dc, 3, 4);
    ReleaseDC(hwnd, dc);
  }
  // Three windows draw in the loop but two pairs of lines appear, those of `first` and `second`.
  // The FillRect ahead of them is the erase from showing `second`.
  EXPECT_EQ(trace.Text(), "FillRect 0 0 10 10\nMoveTo 1 2\nLineTo 3 4\nMoveTo 1 2\nLineTo 3 4\n")
      << "every window of the class";

  trace.Clear();
  win16::SetClassTrace(nullptr, &trace);
  HDC dc = GetDC(first);
  LineTo(dc, 5, 5);
  ReleaseDC(first, dc);
  EXPECT_EQ(trace.Text(), "") << "no class, no trace";
}

TEST_F(PaintTest, WindowsAreFoundByClassAndTitle) {
  WNDCLASS other{};
  other.lpfnWndProc = RecordingProc;
  other.lpszClassName = "Other";
  ASSERT_NE(RegisterClass(&other), 0);
  // A new window goes on top of the older ones, so from the top the order is `above`, `titled`,
  // `below`; the expected results depend on it.
  HWND below = Popup(0, 0, 10, 10);
  HWND titled = CreateWindowEx(0, "Other", "Title", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  HWND above = Popup(0, 0, 10, 10);
  HWND child = Child(above, 1, 0, 0, 5, 5);

  struct Case {
    LPCSTR className;
    LPCSTR title;
    HWND expected;
  };
  const Case cases[] = {
      {kRecorderClass, nullptr, above},  // the topmost of the class; children are not looked at
      {"other", nullptr, titled},        // case does not count in class names
      {nullptr, "Title", titled},
      {kRecorderClass, "Title", 0},
      {"Unregistered", nullptr, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWindow(c.className, c.title), c.expected)
        << (c.className ? c.className : "any class") << " / " << (c.title ? c.title : "any title");
  }
  DestroyWindow(above);
  // With the topmost window of the class gone, the search goes on to the next one down, past
  // `titled`.
  EXPECT_EQ(FindWindow(kRecorderClass, nullptr), below);

  char name[16];
  EXPECT_EQ(GetClassName(titled, name, sizeof name), 5);
  EXPECT_STREQ(name, "Other");
  // The size includes the terminating zero, so a buffer of 4 takes three characters, and the
  // answer is the number copied.
  EXPECT_EQ(GetClassName(titled, name, 4), 3) << "cut to the buffer";
  EXPECT_STREQ(name, "Oth");
  EXPECT_EQ(GetClassName(child, name, sizeof name), 0) << "destroyed with its parent";
}

// One look from the start: a captioned window made before any dialog exists already
// has the modal frame and the system-menu box of every dialog.
TEST_F(PaintTest, WindowsHaveTheWindowsLookBeforeAnyDialogExists) {
  constexpr uint32_t kNavy = 0x000080;
  constexpr uint32_t kButtonFace = 0xC0C0C0;
  HWND window = Popup(100, 100, 200, 120, WS_EX_DLGMODALFRAME, 0,
                      WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
  // The caption's colour depends on activation, so the window is made active before its pixels are
  // read.
  SetActiveWindow(window);
  Pump();
  RECT box = win16::user::SystemMenuBox(window);
  ASSERT_GT(box.right, box.left);
  // The box is given relative to the window, so the window's corner at (100, 100) is added. One
  // pixel further in avoids the box's edge.
  EXPECT_EQ(ScreenPixel(100 + box.left + 1, 100 + box.top + 1), kButtonFace);
  EXPECT_EQ(ScreenPixel(100 + box.right + 20, 100 + box.top + 1), kNavy) << "the active caption";
  EXPECT_EQ(ScreenPixel(100, 100), kBlack) << "the frame's outline";
  // Two pixels in from the left edge and halfway down the side, away from the caption, so the
  // colour can come from the frame alone.
  EXPECT_EQ(ScreenPixel(102, 150), kNavy) << "the modal frame's band in the caption colour";
}

}  // namespace
}  // namespace nightfog_test
