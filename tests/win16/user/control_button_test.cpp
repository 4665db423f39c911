// Buttons driven by clicks and keys: automatic and plain check boxes and radio
// buttons, disabled ones, and the default border following the focused push button.
#include <gmock/gmock.h>

#include <iterator>

#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

constexpr WORD kButtonDialog = 300;
constexpr WORD kFramedDialog = 301;
constexpr short kAutoCheck = 310;
constexpr short kPlainCheck = 311;
constexpr short kDisabledCheck = 312;
constexpr short kRadioOne = 320;
constexpr short kRadioTwo = 321;
constexpr short kPlainRadio = 322;

// The dialog's client area is at (20, 20) on the screen; a unit is 2 x 2 pixels.
const DialogItemTemplate kButtonItems[] = {
    // id            class     text      x   y   cx  cy  style
    {kAutoCheck,     "BUTTON", "Auto",   5,  5,  60, 10, BS_AUTOCHECKBOX | WS_TABSTOP},    // (30, 30)
    {kPlainCheck,    "BUTTON", "Manual", 5,  15, 60, 10, BS_CHECKBOX | WS_TABSTOP},        // (30, 50)
    {kDisabledCheck, "BUTTON", "Off",    5,  25, 60, 10, BS_AUTOCHECKBOX | WS_DISABLED},   // (30, 70)
    {kRadioOne,      "BUTTON", "One",    70, 5,  50, 10, BS_AUTORADIOBUTTON | WS_GROUP},   // (160, 30)
    {kRadioTwo,      "BUTTON", "Two",    70, 15, 50, 10, BS_AUTORADIOBUTTON},              // (160, 50)
    {kPlainRadio,    "BUTTON", "Plain",  70, 25, 50, 10, BS_RADIOBUTTON},                  // (160, 70)
    {IDOK,           "BUTTON", "OK",     5,  55, 40, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},  // (30, 130)
    {IDCANCEL,       "BUTTON", "Cancel", 60, 55, 40, 14, BS_PUSHBUTTON | WS_TABSTOP},      // (140, 130)
};

// A group box first in the template lies above the controls it frames, as in the
// Control Panel's dialogs.
const DialogItemTemplate kFramedItems[] = {
    // id            class     text      x   y   cx   cy  style
    {-1,             "BUTTON", "Frame",  2,  1,  140, 40, BS_GROUPBOX},                      // (24, 22)
    {kAutoCheck,     "BUTTON", "Auto",   5,  5,  60,  10, BS_AUTOCHECKBOX | WS_TABSTOP},     // (30, 30)
    {kRadioOne,      "BUTTON", "One",    70, 5,  50,  10, BS_AUTORADIOBUTTON | WS_GROUP},    // (160, 30)
    {kRadioTwo,      "BUTTON", "Two",    70, 15, 50,  10, BS_AUTORADIOBUTTON},               // (160, 50)
    {IDOK,           "BUTTON", "OK",     5,  55, 40,  14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
};

const DialogTemplate kButtonTemplates[] = {
    {kButtonDialog, DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 150, 80, "Buttons",
     nullptr, 0, kButtonItems, std::size(kButtonItems)},
    {kFramedDialog, DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 150, 80, "Framed",
     nullptr, 0, kFramedItems, std::size(kFramedItems)},
};

class ButtonControlTest : public DialogTest {
 protected:
  void Start(const char* script, WORD dialogId = kButtonDialog) {
    StartScripted(script);
    UseTemplates(kButtonTemplates, std::size(kButtonTemplates));
    dialog = Modeless(dialogId);
    ASSERT_NE(dialog, 0);
  }

  UINT Checked(short id) { return IsDlgButtonChecked(dialog, id); }

  std::vector<WORD> Clicked() {
    std::vector<WORD> ids;
    for (auto command : Commands()) {
      if (command.second == BN_CLICKED) ids.push_back(command.first);
    }
    return ids;
  }

  bool HasDefaultStyle(short id) {
    return (GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
  }

  HWND dialog = 0;
};

TEST_F(ButtonControlTest, ClicksToggleOnlyAutomaticCheckBoxes) {
  Start("10 click 40 40\n20 click 40 60\n30 click 40 80\n40 click 40 40\n");
  RunUntil(dialog, 15);
  EXPECT_EQ(Checked(kAutoCheck), 1u);
  RunUntil(dialog, 50);
  EXPECT_EQ(Checked(kAutoCheck), 0u) << "the second click clears it";
  EXPECT_EQ(Checked(kPlainCheck), 0u) << "a plain check box only tells its parent";
  EXPECT_EQ(Checked(kDisabledCheck), 0u);
  EXPECT_EQ(Clicked(), (std::vector<WORD>{kAutoCheck, kPlainCheck, kAutoCheck}))
      << "the disabled box gets no click";
}

TEST_F(ButtonControlTest, SpaceTogglesTheFocusedCheckBox) {
  Start("10 key SPACE\n20 key SPACE\n");
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kAutoCheck));
  RunUntil(dialog, 15);
  EXPECT_EQ(Checked(kAutoCheck), 1u);
  RunUntil(dialog, 25);
  EXPECT_EQ(Checked(kAutoCheck), 0u);
}

TEST_F(ButtonControlTest, AutomaticRadioButtonClearsTheOthersOfItsGroup) {
  Start("10 click 170 60\n20 click 170 80\n");
  CheckDlgButton(dialog, kRadioOne, 1);
  CheckDlgButton(dialog, kPlainRadio, 1);
  RunUntil(dialog, 15);
  EXPECT_EQ(Checked(kRadioOne), 0u);
  EXPECT_EQ(Checked(kRadioTwo), 1u);
  EXPECT_EQ(Checked(kPlainRadio), 0u) << "plain radio buttons of the group are cleared too";
  EXPECT_EQ(Checked(kAutoCheck), 0u);
  RunUntil(dialog, 25);
  EXPECT_EQ(Checked(kPlainRadio), 0u) << "a click on a plain radio button only tells";
  EXPECT_EQ(Checked(kRadioTwo), 1u);
  EXPECT_EQ(Clicked(), (std::vector<WORD>{kRadioTwo, kPlainRadio}));
}

// The group box answers WM_NCHITTEST with HTTRANSPARENT: a click inside it reaches the
// control beneath, and a click on its empty inside changes nothing.
TEST_F(ButtonControlTest, ClicksPassThroughAGroupBoxToTheControlsItFrames) {
  Start("10 click 40 40\n20 click 170 60\n30 click 120 90\n", kFramedDialog);
  RunUntil(dialog, 40);
  EXPECT_EQ(Checked(kAutoCheck), 1u);
  EXPECT_EQ(Checked(kRadioTwo), 1u);
  EXPECT_EQ(Checked(kRadioOne), 0u);
  EXPECT_EQ(Clicked(), (std::vector<WORD>{kAutoCheck, kRadioTwo}));
}

// A two-state button has no third state: any non-zero check is "checked", drawn as 1
// is drawn, and the first click clears it.
TEST_F(ButtonControlTest, NonZeroCheckStatesAreChecked) {
  Start("100 click 40 40\n");
  RunUntil(dialog, 5);
  const RECT box = ScreenRectOf(GetDlgItem(dialog, kAutoCheck));
  auto picture = [&] {
    std::vector<uint32_t> pixels;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) pixels.push_back(ScreenPixel(x, y));
    }
    return pixels;
  };
  auto pictureWith = [&](short id, UINT state) {
    CheckDlgButton(dialog, id, state);
    UpdateWindow(GetDlgItem(dialog, id));
    return picture();
  };
  const std::vector<uint32_t> checked = pictureWith(kAutoCheck, 1);
  const std::vector<uint32_t> unchecked = pictureWith(kAutoCheck, 0);
  ASSERT_NE(checked, unchecked);
  for (UINT state : {2u, 3u, 7u, 0xFFFFu}) {
    EXPECT_EQ(pictureWith(kAutoCheck, state), checked) << state;
    EXPECT_EQ(Checked(kAutoCheck), 1u) << state;
    CheckDlgButton(dialog, kRadioOne, state);
    EXPECT_EQ(Checked(kRadioOne), 1u) << state;
  }
  EXPECT_EQ(pictureWith(kAutoCheck, 0), unchecked);
  CheckDlgButton(dialog, kAutoCheck, 2);
  RunUntil(dialog, 150);
  EXPECT_EQ(Checked(kAutoCheck), 0u) << "the first click clears a box set to 2";
}

// OK at (30, 130) and Cancel at (140, 130): the default border is a second black line
// one pixel inside, where a plain button shows its white highlight.
TEST_F(ButtonControlTest, DefaultBorderFollowsTheFocusedPushButton) {
  Start("10 key TAB\n11 key TAB\n20 key TAB\n30 key SHIFT+TAB\n31 key SHIFT+TAB\n32 key SHIFT+TAB\n");
  RunUntil(dialog, 15);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDOK));
  EXPECT_TRUE(HasDefaultStyle(IDOK));
  RunUntil(dialog, 25);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
  EXPECT_TRUE(HasDefaultStyle(IDCANCEL));
  EXPECT_FALSE(HasDefaultStyle(IDOK));
  EXPECT_EQ(ScreenPixel(141, 131), 0x000000u);
  EXPECT_EQ(ScreenPixel(31, 131), 0xFFFFFFu);
  RunUntil(dialog, 40);
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog, kAutoCheck));
  EXPECT_TRUE(HasDefaultStyle(IDOK)) << "away from the push buttons the dialog's default is back";
  EXPECT_FALSE(HasDefaultStyle(IDCANCEL));
  EXPECT_EQ(ScreenPixel(31, 131), 0x000000u);
  EXPECT_EQ(ScreenPixel(141, 131), 0xFFFFFFu);
}

}  // namespace
}  // namespace nightfog_test
