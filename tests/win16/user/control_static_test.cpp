// Static controls: word-wrapped text, greyed when disabled, and icons.
#include "tests/win16/user/user_fixture.h"
#include "win16/user/dialog_internal.h"

namespace nightfog_test {
namespace {

// Places each static control at the corner of a black popup that itself sits at the screen's
// origin, so coordinates inside the control are screen coordinates too.
class StaticControlTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // The "STATIC" class has to be registered before Static can create a window of it, and only
    // after the base SetUp has prepared USER.
    win16::user::RegisterDialogClasses();
    parent = Popup(0, 0, 200, 200);
  }

  HWND Static(LPCSTR text, DWORD style, short width, short height) {
    return CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height,
                          parent, HMENU(7), 0, nullptr);
  }

  // Right and bottom are exclusive, so neighbouring areas such as rows 0 to 16 and 16 to 32 share
  // no pixel.
  int Count(RECT area, uint32_t pixel) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += ScreenPixel(x, y) == pixel;
    }
    return count;
  }

  HWND parent = 0;
};

TEST_F(StaticControlTest, TextWrapsAtBlanksAndBreaksAtLineEnds) {
  // Six characters (48 pixels) to a line: "aaaa" and "bbbb" wrap, "c" follows a break.
  Static("aaaa bbbb\nc", SS_LEFT, 48, 48);
  Pump();
  // Nine characters do not fit in six, so the first line breaks at the blank. Lines are 16 pixels
  // high, and the lower bounds prove ink without fixing the shape of the letters.
  EXPECT_GT(Count(RECT{0, 0, 48, 16}, 0x000000), 20);
  EXPECT_GT(Count(RECT{0, 16, 48, 32}, 0x000000), 20);
  EXPECT_GT(Count(RECT{0, 32, 8, 48}, 0x000000), 5);
  EXPECT_EQ(Count(RECT{8, 32, 48, 48}, 0x000000), 0);
}

TEST_F(StaticControlTest, DisabledTextIsGrey) {
  HWND label = Static("Label", SS_LEFT, 48, 16);
  // Disabled before the first Pump, so the label should never be drawn in black.
  EnableWindow(label, FALSE);
  Pump();
  EXPECT_EQ(Count(RECT{0, 0, 48, 16}, 0x000000), 0);
  EXPECT_GT(Count(RECT{0, 0, 48, 16}, 0x808080), 20);
}

TEST_F(StaticControlTest, IconControlTakesTheIconsSizeAndDrawsIt) {
  HICON exclamation = LoadIcon(0, IDI_EXCLAMATION);
  HWND icon = Static("", SS_ICON, 100, 100);
  // STM_SETICON returns the icon it replaces, and there was none yet.
  EXPECT_EQ(SendMessage(icon, STM_SETICON, static_cast<WPARAM>(exclamation), 0), 0);
  EXPECT_EQ(static_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), exclamation);
  RECT r;
  GetWindowRect(icon, &r);
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  Pump();
  EXPECT_EQ(ScreenPixel(5, 10), 0xFFFF00u) << "the yellow disc";
  EXPECT_EQ(ScreenPixel(15, 10), 0x000000u) << "the exclamation mark";
  // (50, 50) lay inside the 100 by 100 pixels asked for but is outside the icon's 32 by 32.
  EXPECT_EQ(ScreenPixel(50, 50), 0x000000u) << "the parent's black shows where the control was";
}

TEST_F(StaticControlTest, OnlyTheStockIconsExist) {
  HICON hand = LoadIcon(0, IDI_HAND);
  HICON exclamation = LoadIcon(0, IDI_EXCLAMATION);
  EXPECT_NE(hand, 0);
  EXPECT_NE(exclamation, 0);
  EXPECT_NE(hand, exclamation);
  EXPECT_EQ(LoadIcon(HINSTANCE(0x0100), IDI_HAND), 0) << "the module has no icons";
  EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(100)), 0);
  HDC dc = GetDC(parent);
  EXPECT_FALSE(DrawIcon(dc, 0, 0, 0));
  EXPECT_TRUE(DrawIcon(dc, 0, 0, hand));
  ReleaseDC(parent, dc);
}

}  // namespace
}  // namespace nightfog_test
