// Cursor, system metrics, registered messages, procedure instances and lParam tokens.
#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

using ServicesTest = UserTest;

// ShowCursor returns the count after the change: it starts at 0, hiding gives -1 and showing gives
// 0 again. The cursor shows only while the count is not negative and a shape is set.
TEST_F(ServicesTest, CursorIsShownByCountAndShapeAndStaysOnTheScreen) {
  EXPECT_TRUE(display->CursorVisible());
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(display->CursorVisible());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(display->CursorVisible());
  // SetCursor hands back the shape it replaces, which is kept so that it can be put back below.
  HCURSOR arrow = SetCursor(0);
  EXPECT_EQ(arrow, LoadCursor(0, IDC_ARROW));
  EXPECT_FALSE(display->CursorVisible()) << "no cursor shape, nothing shown";
  SetCursor(arrow);
  EXPECT_TRUE(display->CursorVisible());

  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 320) << "the cursor starts at the centre";
  EXPECT_EQ(p.y, 240);
  SetCursorPos(639, 479);
  SetCursorPos(640, 480);  // cannot move past the bottom-right corner
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 639);
  EXPECT_EQ(p.y, 479);
  SetCursorPos(-5, -5);
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
}

TEST_F(ServicesTest, SystemMetricsTellTheScreenAndNoPenSystem) {
  // Starts USER again with a size other than the fixture's 640 by 480, so metrics stuck at that
  // default would fail.
  Start(800, 600, {});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  EXPECT_EQ(GetSystemMetrics(SM_PENWINDOWS), 0);
}

// Numbers are given out from 0xC000 in order of first registration, so the exact values hold only
// while nothing registers a name earlier in this test.
TEST_F(ServicesTest, RegisteredMessagesShareANumberPerNameIgnoringCase) {
  UINT help = RegisterWindowMessage("ScreenSaver.Vesko");
  EXPECT_EQ(help, 0xC000);
  EXPECT_EQ(RegisterWindowMessage("SCREENSAVER.vesko"), help);
  EXPECT_EQ(RegisterWindowMessage("Other"), 0xC001);
  // The second byte of a double-byte character is not a letter to fold.
  UINT lower = RegisterWindowMessage("\x83\x61");
  // Folding byte by byte would turn 0x61 into 0x41 and make both names one.
  EXPECT_NE(RegisterWindowMessage("\x83\x41"), lower);
  EXPECT_EQ(RegisterWindowMessage(""), 0);
}

BOOL TestDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST_F(ServicesTest, ProcedureInstancesAreTokensThatFindTheirProcedure) {
  FARPROC dialog = MakeProcInstance(TestDialogProc, 0);
  FARPROC window = MakeProcInstance(RecordingProc, 0);
  EXPECT_GE(dialog, 0x10000u);
  EXPECT_NE(dialog, window);
  EXPECT_EQ(win16::user::DialogProcOf(dialog), &TestDialogProc);
  // A token also keeps the kind of its procedure: a dialog token looked up as a hook finds
  // nothing.
  EXPECT_EQ(win16::user::HookProcOf(dialog), nullptr);
  HWND hwnd = Popup(0, 0, 10, 10);
  // Creating the popup has logged messages of its own; without this the count below would not be
  // 1.
  Log().clear();
  CallWindowProc(window, hwnd, WM_USER, 1, 2);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].message, WM_USER);
  FreeProcInstance(dialog);
  EXPECT_EQ(win16::user::DialogProcOf(dialog), nullptr);
}

TEST_F(ServicesTest, PointerTokensRoundTripAndStayOnePerPointer) {
  char buffer[8] = "text";
  int other = 0;
  LPARAM token = PointerToLParam(buffer);
  EXPECT_NE(token, 0);
  EXPECT_EQ(PointerToLParam(buffer), token);
  EXPECT_NE(PointerToLParam(&other), token);
  EXPECT_EQ(LParamToPointer(token), buffer);
  EXPECT_EQ(PointerToLParam(nullptr), 0);
  EXPECT_EQ(LParamToPointer(0), nullptr);
  EXPECT_EQ(LParamToPointer(12345), nullptr) << "an unknown token is no pointer";
}

}  // namespace
}  // namespace nightfog_test
