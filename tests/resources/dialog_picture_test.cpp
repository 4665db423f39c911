// The program's three dialog templates rendered headless: pixels at points that show
// the layout (control rectangles in pixels from dialog units) and the look. Each
// picture is also written as dialog_<id>.png beside the test executable.
#include <unistd.h>

#include <climits>
#include <string>

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "tests/win16/user/user_fixture.h"
#include "win16/gdi/png.h"

namespace nightfog_test {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kDarkGrey = 0x808080;
constexpr uint32_t kYellow = 0xFFFF00;
constexpr uint32_t kRed = 0xFF0000;

std::string PicturePath(WORD id) {
  char executable[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
  std::string folder = length > 0 ? std::string(executable, static_cast<size_t>(length)) : "./x";
  folder.erase(folder.rfind('/') + 1);
  return folder + "dialog_" + std::to_string(id) + ".png";
}

class DialogPictureTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    UseTemplates(nightfogDialogs, nightfogDialogCount);
  }

  // Runs the dialog as the program's procedures set it up and keeps the screen as it
  // was once everything was painted.
  win16::Surface Render(WORD id) {
    win16::Surface picture;
    CurrentDialogAnswer() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
      if (message == WM_INITDIALOG) {
        SetUp(dialog, id);
        SetTimer(dialog, kStopTimer, 10, 0);
        return TRUE;
      }
      if (message == WM_TIMER && wParam == kStopTimer) picture = win16::CurrentScreen();
      return std::nullopt;
    };
    EXPECT_EQ(Modal(id), kStopped);
    std::string file = PicturePath(id);
    EXPECT_TRUE(win16::WritePng(picture, file.c_str())) << file;
    return picture;
  }

  static void SetUp(HWND dialog, WORD id) {
    switch (id) {
      case IDD_CONFIGURE:
        SetDlgItemInt(dialog, IDC_INTERVAL, 50, FALSE);
        SetDlgItemInt(dialog, IDC_STARS, 3, TRUE);
        CheckDlgButton(dialog, IDC_FLAT_STAR, 1);
        CheckDlgButton(dialog, IDC_POINT_STAR, 1);
        CheckDlgButton(dialog, IDC_FLING_STARS, 1);
        break;
      case IDD_PASSWORD: {
        SendDlgItemMessage(dialog, IDC_ICON, STM_SETICON, static_cast<WPARAM>(LoadIcon(0, IDI_EXCLAMATION)), 0);
        SetWindowText(dialog, "");
        // Centred on the screen, as the program's procedure does it.
        RECT r;
        GetWindowRect(dialog, &r);
        SetWindowPos(dialog, 0, static_cast<short>(320 + (r.left - r.right) / 2),
                     static_cast<short>(240 + (r.top - r.bottom) / 2), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        ShowWindow(dialog, SW_SHOWNORMAL);
        break;
      }
      case IDD_BAD_PASSWORD:
        SendDlgItemMessage(dialog, IDC_ICON, STM_SETICON, static_cast<WPARAM>(LoadIcon(0, IDI_HAND)), 0);
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetWindowText(dialog, "");
        break;
    }
  }
};

struct Expected {
  const char* what;
  int x, y;
  uint32_t pixel;
};

void ExpectPixels(const win16::Surface& picture, std::initializer_list<Expected> points) {
  for (const Expected& e : points) {
    EXPECT_EQ(picture.At(e.x, e.y), e.pixel) << e.what << " at (" << e.x << ", " << e.y << ")";
  }
}

int CountPixels(const win16::Surface& picture, RECT area, uint32_t pixel) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += picture.At(x, y) == pixel;
  }
  return count;
}

// Dialog 2003 sits with its client area at (34, 32) units = (68, 64) pixels; its frame
// (4 pixels) and caption (19) lie outside.
TEST_F(DialogPictureTest, ConfigurationDialog) {
  win16::Surface picture = Render(IDD_CONFIGURE);
  ExpectPixels(picture, {
      {"desktop", 10, 10, kGrey},
      {"frame outline", 64, 100, kBlack},
      {"frame band of the active caption colour", 65, 100, kNavy},
      {"frame inner line", 67, 100, kBlack},
      {"client area", 69, 300, kWhite},
      {"caption bar", 440, 50, kNavy},
      {"line under the caption", 200, 63, kBlack},
      {"system-menu box", 69, 46, kGrey},
      // OK: (126, 102) units, 55 x 14 -> (320, 268) on screen, 110 x 28.
      {"OK rounded corner", 320, 268, kWhite},
      {"OK border", 321, 268, kBlack},
      {"OK second border of the default button", 321, 269, kBlack},
      {"OK highlight", 322, 270, kWhite},
      {"OK face", 325, 273, kGrey},
      {"OK shadow", 370, 293, kDarkGrey},
      // Cancel: (62, 102) -> (192, 268), a plain button.
      {"Cancel border", 193, 268, kBlack},
      {"Cancel highlight inside a single border", 193, 269, kWhite},
      // Edit 101: (67, 44) -> (202, 152), 34 x 24, focused with "50" selected.
      {"interval edit border", 202, 160, kBlack},
      {"interval edit selection", 204, 156, kNavy},
      {"interval edit after the text", 230, 165, kWhite},
      // Group box: (109, 37) -> (286, 138); its frame runs 8 pixels down, under the text.
      {"group frame left", 286, 200, kBlack},
      {"group frame top", 410, 146, kBlack},
      {"group frame opened for the text", 293, 146, kWhite},
      // Fling Stars (66, 11) -> (200, 86) is checked, Rolling Plane (66, 22) is not.
      {"Fling Stars dot", 205, 95, kBlack},
      {"Fling Stars outline", 200, 95, kBlack},
      {"Rolling Plane without dot", 205, 117, kWhite},
      // Flat Star (116, 55) -> (300, 174) shows its cross; Solid Star (300, 156) not.
      {"Flat Star cross", 305, 183, kBlack},
      {"Solid Star empty", 305, 165, kWhite},
      // The hidden Dragon radio button (124, 22) -> (316, 108) leaves no outline.
      {"hidden radio button", 316, 117, kWhite},
  });
  // The disabled Dragon check box (116, 73) -> (300, 210): its text is grey, not black.
  RECT dragonText{316, 212, 364, 228};
  EXPECT_GT(CountPixels(picture, dragonText, kDarkGrey), 20);
  EXPECT_EQ(CountPixels(picture, dragonText, kBlack), 0);
  // "Configer Vesko" in white on the caption.
  EXPECT_GT(CountPixels(picture, RECT{90, 45, 446, 63}, kWhite), 50);
}

// Dialog 2001 is centred on the 640 x 480 screen: its 378 x 219 window at (131, 131).
TEST_F(DialogPictureTest, PasswordDialog) {
  win16::Surface picture = Render(IDD_PASSWORD);
  ExpectPixels(picture, {
      {"frame outline", 131, 200, kBlack},
      {"caption without text", 300, 140, kNavy},
      // The icon (8, 3) -> (151, 160), 32 x 32 whatever the template says.
      {"exclamation icon disc", 156, 170, kYellow},
      {"exclamation mark", 166, 170, kBlack},
      // The password edit (85, 55) -> (305, 264), 160 x 28.
      {"password edit border", 305, 270, kBlack},
      {"password edit inside", 380, 278, kWhite},
      // OK (47, 76) -> (229, 306) is the default button, Cancel (110, 76) -> (355, 306).
      {"OK second border", 230, 307, kBlack},
      {"Cancel highlight", 356, 307, kWhite},
  });
  // The notice wraps over three lines of 16 pixels in its 290 x 84 rectangle.
  for (int line = 0; line < 3; ++line) {
    RECT band{207, static_cast<int16_t>(164 + 16 * line), 497, static_cast<int16_t>(180 + 16 * line)};
    EXPECT_GT(CountPixels(picture, band, kBlack), 100) << "line " << line;
  }
}

// Dialog 2002 without an owner: its client area at (8, 16) units = (16, 32) pixels.
TEST_F(DialogPictureTest, WrongPasswordNotice) {
  win16::Surface picture = Render(IDD_BAD_PASSWORD);
  ExpectPixels(picture, {
      {"frame outline", 12, 60, kBlack},
      {"stop icon", 32, 46, kRed},
      {"stop icon outline", 22, 54, kBlack},
      {"OK border", 147, 110, kBlack},
      {"OK second border", 147, 111, kBlack},
  });
  // Two lines, the second after the line break.
  EXPECT_GT(CountPixels(picture, RECT{70, 48, 320, 64}, kBlack), 100);
  EXPECT_GT(CountPixels(picture, RECT{70, 64, 320, 80}, kBlack), 100);
}

}  // namespace
}  // namespace nightfog_test
