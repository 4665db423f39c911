// System menus: the window's own copy, greying, the reset form, and the pop-up under
// the caption's box. The sample dialog's window is at (36, 17): its box covers
// (40, 21) to (58, 39) on the screen and the menu opens at (40, 40).
#include <gmock/gmock.h>

#include "tests/win16/user/dialog_sample.h"

namespace nightfog_test {
namespace {

// A greyed item carries both flags, and the calls below hand them back together, so they are
// compared as one value.
constexpr UINT kGreyed = MF_GRAYED | MF_DISABLED;
// The 16-bit form of -1, with which GetMenuState says that there is no such item.
constexpr UINT kNoItem = 0xFFFF;

using SystemMenuTest = SampleDialogTest;

TEST_F(SystemMenuTest, OwnCopyIsGreyedAndTheResetFormForgetsIt) {
  HWND d = Modeless(kSampleDialog);
  HMENU menu = GetSystemMenu(d, FALSE);
  ASSERT_NE(menu, 0);
  EXPECT_EQ(GetSystemMenu(d, FALSE), menu) << "the same copy until it is reset";
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED));
  // EnableMenuItem answers with the state the item had before the call. The same call made twice
  // therefore gives MF_ENABLED first and the grey flags second.
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | kGreyed), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | kGreyed), static_cast<BOOL>(kGreyed));
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), kGreyed);
  // Looking up position 0 finds the same greyed state: Close is the first item, and both ways of
  // addressing it reach one entry.
  EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), kGreyed);
  // An identifier that is not in the menu gives -1 here and kNoItem from GetMenuState; neither
  // call adds an item.
  EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND), -1);
  EXPECT_EQ(GetMenuState(menu, 0x1234, MF_BYCOMMAND), kNoItem);

  // With TRUE the call drops the window's copy and returns 0 instead of a handle. The old handle
  // is then dead, and the next call with FALSE makes a fresh copy in which Close is enabled again.
  EXPECT_EQ(GetSystemMenu(d, TRUE), 0);
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), kNoItem) << "the copy is gone";
  EXPECT_EQ(GetMenuState(GetSystemMenu(d, FALSE), SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(MF_ENABLED));

  HWND plain = Popup(0, 0, 10, 10);
  EXPECT_EQ(GetSystemMenu(plain, FALSE), 0) << "no WS_SYSMENU, no system menu";
}

TEST_F(SystemMenuTest, GreyedCloseClosesNothing) {
  HWND d = Modeless(kSampleDialog);
  EnableMenuItem(GetSystemMenu(d, FALSE), SC_CLOSE, MF_BYCOMMAND | kGreyed);
  // The command is sent straight to the window without opening the menu, so it is the handling of
  // SC_CLOSE itself that must respect the grey state.
  SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(SystemCommands(), std::vector<WPARAM>{SC_CLOSE}) << "the procedure still hears of it";
  // Closing this dialog would show up as an IDCANCEL command, so its absence is checked along with
  // the window still being visible.
  EXPECT_THAT(Commands(), ::testing::Not(::testing::Contains(std::pair<WORD, WORD>{IDCANCEL, BN_CLICKED})));
  EXPECT_TRUE(IsWindowVisible(d));
}

// `name` becomes part of the test's name and may hold just letters, digits and underscores.
// `script` is a run of lines, each with a time, an action and its arguments, and must end with a
// line break because more lines are appended to it.
struct MenuCase {
  const char* name;
  const char* script;
};

// GoogleTest finds this function by the argument's type; without it a failing case would be
// printed as raw bytes.
void PrintTo(const MenuCase& c, std::ostream* out) { *out << c.name; }

class SystemMenuChoiceTest : public SampleDialogTest, public ::testing::WithParamInterface<MenuCase> {};

// The ESCAPEs end the dialog without a command if the choice was not made.
TEST_P(SystemMenuChoiceTest, ChoosingCloseIsTheCloseCommand) {
  StartScripted((std::string(GetParam().script) + "900 key ESCAPE\n910 key ESCAPE\n").c_str());
  // An ESCAPE that reached the dialog would give IDCANCEL too, so this result alone proves little;
  // the SC_CLOSE in the next check shows that the menu did it.
  EXPECT_EQ(Modal(kSampleDialog), IDCANCEL);
  EXPECT_EQ(SystemCommands(), std::vector<WPARAM>{SC_CLOSE});
}

// The click at (48, 30) falls inside the caption's box, and (60, 50) lies 20 pixels right of and
// 10 below the corner where the menu opens, on its first item.
INSTANTIATE_TEST_SUITE_P(
    Ways, SystemMenuChoiceTest,
    ::testing::Values(MenuCase{"ClickTheBoxThenTheItem", "10 click 48 30\n20 click 60 50\n"},
                      MenuCase{"AltSpaceThenReturn", "10 key ALT+SPACE\n20 key RETURN\n"},
                      MenuCase{"AltSpaceThenItsLetter", "10 key ALT+SPACE\n20 key C\n"},
                      MenuCase{"AltSpaceThenItsCapital", "10 key ALT+SPACE\n20 key SHIFT+C\n"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// The second ESCAPE reaches the dialog: the first only closed the menu, which the
// letter before it left open.
TEST_F(SystemMenuTest, LetterOfNoItemOrOfAGreyedItemChoosesNothing) {
  const struct {
    const char* name;
    bool greyed;
  } kCases[] = {{"no item's letter", false}, {"the letter of a greyed item", true}};
  for (const auto& c : kCases) {
    StartScripted(c.greyed ? "10 key ALT+SPACE\n20 key C\n30 key ESCAPE\n40 key ESCAPE\n"
                           : "10 key ALT+SPACE\n20 key X\n30 key ESCAPE\n40 key ESCAPE\n");
    // The answer is set anew in each round and refers to the loop's `c`. Greying at WM_INITDIALOG
    // comes before the script opens the menu at time 10.
    CurrentDialogAnswer() = [&](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
      if (message == WM_INITDIALOG && c.greyed) {
        EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | kGreyed);
      }
      return std::nullopt;
    };
    EXPECT_EQ(Modal(kSampleDialog), IDCANCEL) << c.name;
    EXPECT_TRUE(SystemCommands().empty()) << c.name;
  }
}

TEST_F(SystemMenuTest, GreyedItemIsDrawnGreyAndCannotBeChosen) {
  StartScripted("10 click 48 30\n20 click 60 50\n40 key ESCAPE\n50 key ESCAPE\n");
  win16::Surface whileOpen;
  CurrentDialogAnswer() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    if (message == WM_INITDIALOG) {
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | kGreyed);
      // The picture is to be taken at about 30: after the click on the greyed item at 20, which
      // must leave the menu open, and before the ESCAPE at 40 closes it. Changing the script's
      // times means changing this interval too.
      SetTimer(dialog, 1, 30, 0);
    }
    if (message == WM_TIMER && wParam == 1) {
      whileOpen = win16::CurrentScreen();
      KillTimer(dialog, 1);
    }
    return std::nullopt;
  };
  // The second ESCAPE reaches the dialog: the first only closed the menu.
  EXPECT_EQ(Modal(kSampleDialog), IDCANCEL);
  EXPECT_TRUE(SystemCommands().empty());
  // A surface that was never filled has width 0, so this fails if the timer did not run while the
  // dialog was up.
  ASSERT_GT(whileOpen.width, 0);
  int grey = 0, black = 0;
  for (int y = 43; y < 59; ++y) {
    for (int x = 52; x < 100; ++x) {
      // Each comparison adds 0 or 1. The area covers the item's text inside the menu, where an
      // enabled item would be written in black; a single black pixel would mean that the text was
      // not greyed throughout.
      grey += whileOpen.At(x, y) == 0x808080;
      black += whileOpen.At(x, y) == 0x000000;
    }
  }
  EXPECT_GT(grey, 20) << "\"Close\" in grey";
  EXPECT_EQ(black, 0);
}

}  // namespace
}  // namespace nightfog_test
