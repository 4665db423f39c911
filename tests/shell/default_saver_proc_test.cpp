// DefaultSaverProc on the layer's headless display, called the way the platform calls
// it, with the password switch off (no control.ini).
#include "shell/default_saver_proc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/handle_expectations.h"
#include "win16/display/headless/headless_display.h"
#include "win16/kernel/config.h"
#include "win16/user/window_internal.h"
#include "win16/windows.h"

namespace {

constexpr LPCSTR kClass = "DefaultSaverProcTest";

class DefaultSaverProcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win16::user::ResetForTests();
    auto headless = std::make_unique<win16::HeadlessDisplay>(640, 480);
    display = headless.get();
    win16::SetCurrentDisplay(std::move(headless));
    win16::SetWindowsDirectory(std::filesystem::temp_directory_path() / "nightfog-no-windir");
    cursorKnown = 0;
    gateOpen = 0;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefaultSaverProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    saverWindow = CreateWindowEx(WS_EX_TOPMOST, kClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                 0, 0, 0, nullptr);
    ASSERT_NE(saverWindow, 0);
  }
  void TearDown() override {
    // Destruction gives the input method back for the next test.
    if (IsWindow(saverWindow)) DestroyWindow(saverWindow);
    win16::user::ResetForTests();
  }

  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }

  bool ClosePosted() {
    MSG msg;
    return PeekMessage(&msg, saverWindow, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
  }

  POINT Cursor() {
    POINT p;
    GetCursorPos(&p);
    return p;
  }

  win16::HeadlessDisplay* display = nullptr;
};

// A click leaves the cursor one pixel up and right, or up and left where it can move
// neither right nor down.
TEST_F(DefaultSaverProcTest, ClickNudgesTheCursorAndDismisses) {
  struct NudgeCase {
    POINT at, after;
  };
  const NudgeCase kCases[] = {
      {{100, 100}, {101, 99}},
      {{639, 479}, {638, 478}},  // bottom-right corner
      {{639, 100}, {639, 99}},   // right edge: it still moved down
      {{100, 479}, {101, 478}},  // bottom edge: it still moved right
      {{0, 0}, {1, 0}},
  };
  for (UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    for (const NudgeCase& c : kCases) {
      gateOpen = 0;
      SetCursorPos(c.at.x, c.at.y);
      SendMessage(saverWindow, button, 0, 0);
      EXPECT_EQ(Cursor().x, c.after.x) << c.at.x << "," << c.at.y;
      EXPECT_EQ(Cursor().y, c.after.y) << c.at.x << "," << c.at.y;
      EXPECT_TRUE(ClosePosted());
    }
  }
}

// Once a dismissal was allowed, nothing starts another one.
TEST_F(DefaultSaverProcTest, AllowedDismissalClosesOnceAndKeepsTheGateOpen) {
  SendMessage(saverWindow, WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(ClosePosted());
  EXPECT_EQ(gateOpen, 1);
  EXPECT_EQ(SendMessage(saverWindow, WM_SYSKEYDOWN, 'X', 0), 0);
  EXPECT_FALSE(ClosePosted());
}

TEST_F(DefaultSaverProcTest, DeactivationIsTestedLikeAMouseMovement) {
  for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP}) {
    cursorKnown = 0;
    gateOpen = 0;
    SetCursorPos(300, 300);
    SendMessage(saverWindow, message, 0, 0);  // takes the reference only
    EXPECT_FALSE(ClosePosted());
    SetCursorPos(302, 301);
    SendMessage(saverWindow, message, 0, 0);
    EXPECT_FALSE(ClosePosted());
    SetCursorPos(302, 302);
    SendMessage(saverWindow, message, 0, 0);
    EXPECT_TRUE(ClosePosted());
  }
}

TEST_F(DefaultSaverProcTest, StaysActiveAndRefusesCloseAndScreenSave) {
  EXPECT_EQ(SendMessage(saverWindow, WM_NCACTIVATE, FALSE, 0), 0);
  for (WPARAM command : {SC_CLOSE, SC_SCREENSAVE}) {
    EXPECT_EQ(SendMessage(saverWindow, WM_SYSCOMMAND, command, 0), 0);
    Pump();
    EXPECT_TRUE(IsWindow(saverWindow));
  }
  gateOpen = 1;  // while the gate decides, the window may look inactive
  EXPECT_NE(SendMessage(saverWindow, WM_NCACTIVATE, FALSE, 0), 0);
}

TEST_F(DefaultSaverProcTest, HidesTheCursorAndTheInputMethodWhileItRuns) {
  SetCursorPos(10, 10);
  SendMessage(saverWindow, WM_SETCURSOR, static_cast<WPARAM>(saverWindow), 0);
  EXPECT_FALSE(display->CursorVisible());
  EXPECT_FALSE(display->TextInput());
  DestroyWindow(saverWindow);
  EXPECT_TRUE(display->TextInput());
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0);
}

}  // namespace
