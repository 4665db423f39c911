// The dialog manager: templates to windows, initial focus, the keyboard, system
// commands, modal ownership and the message-filter hook in the modal loop.
#include <gmock/gmock.h>

#include <string>

#include "tests/win16/user/dialog_sample.h"

namespace nightfog_test {
namespace {

HWND Item(HWND dialog, short id) { return GetDlgItem(dialog, id); }

// The client area starts at 20 x 2 = 40 pixels both ways. The window adds a 4-pixel frame on each
// side and, above the client area, 18 rows of caption and one more row, so its corner is (40 - 4,
// 40 - 23) = (36, 17).
TEST_F(SampleDialogTest, TemplateBecomesWindowsAtDialogUnitRectangles) {
  HWND dialog = Modeless(kSampleDialog);
  ASSERT_NE(dialog, 0);
  // Dialog units of the System font are 2 x 2 pixels; the template places the client
  // area at (20, 20) units, the frame and caption lie outside it.
  EXPECT_EQ(ScreenRectOf(dialog), (RECT{36, 17, 284, 204}));
  RECT client;
  GetClientRect(dialog, &client);
  EXPECT_EQ(client, (RECT{0, 0, 240, 160}));
  // Controls are placed from the client origin at (40, 40): the edit at units (10, 5) starts at
  // (40 + 20, 40 + 10), and its 40 x 12 units make 80 x 24 pixels.
  EXPECT_EQ(ScreenRectOf(Item(dialog, kEdit)), (RECT{60, 50, 140, 74}));
  EXPECT_EQ(ScreenRectOf(Item(dialog, IDCANCEL)), (RECT{160, 160, 240, 188}));

  char text[16];
  GetDlgItemText(dialog, IDCANCEL, text, sizeof text);
  EXPECT_STREQ(text, "Cancel");
  // The id -1 has to come back negative, not as 65535.
  EXPECT_EQ(GetDlgCtrlID(Item(dialog, kLabel)), kLabel);
  EXPECT_FALSE(IsWindowVisible(Item(dialog, kHiddenRadio)));
  EXPECT_FALSE(IsWindowEnabled(Item(dialog, kDisabledCheck)));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(Item(dialog, 12345), 0);
}

TEST_F(SampleDialogTest, OwnedDialogIsPlacedFromItsOwnersClientArea) {
  HWND owner = Popup(100, 50, 400, 300);
  HWND dialog = Modeless(kSampleDialog, owner);
  // This is the ownerless rectangle moved by the owner's origin: 36 + 100 = 136 and 17 + 50 = 67.
  EXPECT_EQ(ScreenRectOf(dialog), (RECT{136, 67, 384, 254}));
  EXPECT_EQ(GetParent(dialog), owner);
}

TEST_F(SampleDialogTest, InitDialogNamesTheFirstTabStopWhichGetsFocusWithTextSelected) {
  HWND dialog = Modeless(kSampleDialog);
  ASSERT_FALSE(DialogLog().empty());
  const Recorded* init = nullptr;
  for (const Recorded& call : DialogLog()) {
    if (call.message == WM_INITDIALOG) init = &call;
  }
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->wParam, Item(dialog, kEdit));
  EXPECT_EQ(GetFocus(), Item(dialog, kEdit));
  // EM_GETSEL packs the start into the low word and the end into the high word, so 0 to 2 covers
  // the whole text "50".
  EXPECT_EQ(SendDlgItemMessage(dialog, kEdit, EM_GETSEL, 0, 0), MAKELONG(0, 2));
}

// Activation still puts the focus somewhere, but the dialog manager did not move it
// there: nothing is selected.
TEST_F(SampleDialogTest, InitDialogAnsweringZeroGivesNoFocusOfItsOwn) {
  // FALSE counts as an answer here, unlike nullopt, which leaves the message to the fixture's own
  // procedure.
  CurrentDialogAnswer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message == WM_INITDIALOG) return FALSE;
    return std::nullopt;
  };
  HWND dialog = Modeless(kSampleDialog);
  EXPECT_EQ(SendDlgItemMessage(dialog, kEdit, EM_GETSEL, 0, 0), MAKELONG(0, 0));
}

TEST_F(SampleDialogTest, DialogWithoutVisibleStyleAppearsOnlyWhenItsProcedureShowsIt) {
  bool shown = false;
  // The lambda holds the flag by reference, so setting it later changes what the installed answer
  // does for the second dialog.
  CurrentDialogAnswer() = [&shown](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message == WM_INITDIALOG && shown) ShowWindow(dialog, SW_SHOWNORMAL);
    return std::nullopt;
  };
  HWND quiet = Modeless(kHiddenDialog);
  EXPECT_FALSE(IsWindowVisible(quiet));
  shown = true;
  HWND shownByProcedure = Modeless(kHiddenDialog);
  EXPECT_TRUE(IsWindowVisible(shownByProcedure));
  EXPECT_EQ(GetFocus(), Item(shownByProcedure, IDOK));
}

// The sample dialog's caption bar runs from (40, 21) to (280, 39) on the screen, the
// system-menu box taking its first 18 pixels.
TEST_F(SampleDialogTest, InactiveCaptionIsWhiteWithBlackText) {
  HWND d = Modeless(kSampleDialog);
  auto captionPixels = [this](uint32_t pixel) {
    int count = 0;
    // The scan starts past the system-menu box, which ends at x = 58, and covers 220 x 18 = 3960
    // pixels. More than 3000 of one colour means the background, while more than 20 is enough to
    // show that text is there.
    for (int y = 21; y < 39; ++y) {
      for (int x = 60; x < 280; ++x) count += ScreenPixel(x, y) == pixel;
    }
    return count;
  };
  Pump();
  // Pixels read as 0xRRGGBB, so navy is 0x000080; as a COLORREF it would be 0x800000.
  EXPECT_GT(captionPixels(0x000080), 3000) << "active: navy";
  EXPECT_GT(captionPixels(0xFFFFFF), 20) << "with white text";
  EXPECT_EQ(captionPixels(0x000000), 0);
  // The popup lies clear of the dialog, which ends at (284, 204), so it takes the activation
  // without covering the caption that is counted.
  HWND other = Popup(400, 300, 100, 100);
  ASSERT_NE(GetActiveWindow(), d);
  Pump();
  EXPECT_EQ(captionPixels(0x000080), 0) << "inactive: no navy left";
  EXPECT_GT(captionPixels(0x000000), 20) << "black text";
  EXPECT_GT(captionPixels(0xFFFFFF), 3000);
  DestroyWindow(other);
}

TEST_F(SampleDialogTest, MissingTemplateFailsBothWays) {
  // The id matches neither entry of kSampleTemplates. The modal call returns the dialog's result,
  // so it reports failure as -1, while the modeless one returns a window and reports it as 0.
  EXPECT_EQ(Modal(4242), -1);
  EXPECT_EQ(Modeless(4242), 0);
}

TEST_F(SampleDialogTest, EndDialogDuringInitEndsWithoutALoop) {
  CurrentDialogAnswer() = [](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    // The result must be kept although no loop has begun; a loop entered afterwards would get no
    // key or timer from this test to end it.
    if (message == WM_INITDIALOG) EndDialog(dialog, 7);
    return std::nullopt;
  };
  EXPECT_EQ(Modal(kSampleDialog), 7);
}

// The focus after each of `keys` script steps, the first due at firstMs and the
// others 10 ms apart.
std::vector<HWND> FocusAfterEachKey(const std::function<void(uint32_t)>& runUntil, int keys,
                                    uint32_t firstMs) {
  std::vector<HWND> focus;
  for (int i = 0; i < keys; ++i) {
    // Sampling 5 ms after a step is due falls halfway to the next one: with firstMs 10 the focus
    // is read at 15, 25, 35 ms and so on, so each entry shows the effect of one key.
    runUntil(firstMs + static_cast<uint32_t>(i * 10) + 5);
    focus.push_back(GetFocus());
  }
  return focus;
}

TEST_F(SampleDialogTest, TabAndShiftTabFollowTheTabStopsInTemplateOrder) {
  StartScripted(
      "10 key TAB\n20 key TAB\n30 key TAB\n40 key TAB\n50 key TAB\n"
      "60 key SHIFT+TAB\n70 key SHIFT+TAB\n");
  HWND d = Modeless(kSampleDialog);
  // Focus starts on the edit, so the first Tab already lands on the recorder. The fifth Tab wraps
  // from the check box to the edit, and the first Shift+Tab wraps back.
  std::vector<HWND> focus = FocusAfterEachKey([&](uint32_t ms) { RunUntil(d, ms); }, 7, 10);
  // The disabled check box and the radio buttons without tab stops are passed over.
  EXPECT_EQ(focus, (std::vector<HWND>{Item(d, kRecorder), Item(d, IDOK), Item(d, IDCANCEL),
                                      Item(d, kCheck), Item(d, kEdit), Item(d, kCheck),
                                      Item(d, IDCANCEL)}));
}

TEST_F(SampleDialogTest, TabbingIntoAnEditSelectsItsWholeText) {
  StartScripted("10 key END\n20 key TAB\n30 key SHIFT+TAB\n");
  HWND d = Modeless(kSampleDialog);
  RunUntil(d, 15);
  // END collapses the selection made at creation to the end of "50". Without it the final check
  // would pass even if tabbing back selected nothing.
  EXPECT_EQ(SendDlgItemMessage(d, kEdit, EM_GETSEL, 0, 0), MAKELONG(2, 2));
  RunUntil(d, 35);
  EXPECT_EQ(GetFocus(), Item(d, kEdit));
  EXPECT_EQ(SendDlgItemMessage(d, kEdit, EM_GETSEL, 0, 0), MAKELONG(0, 2));
}

TEST_F(SampleDialogTest, ArrowsMoveWithinTheGroupAndChooseAutomaticRadioButtons) {
  StartScripted("10 key TAB\n20 key TAB\n30 key DOWN\n40 key DOWN\n50 key DOWN\n60 key DOWN\n70 key UP\n");
  HWND d = Modeless(kSampleDialog);
  RunUntil(d, 25);
  ASSERT_EQ(GetFocus(), Item(d, IDOK));
  // The group runs from OK to the second radio button, because the label starts the next one. The
  // fourth DOWN therefore wraps to OK, and UP wraps back to the second radio button.
  std::vector<HWND> focus = FocusAfterEachKey([&](uint32_t ms) { RunUntil(d, ms); }, 5, 30);
  EXPECT_EQ(focus, (std::vector<HWND>{Item(d, IDCANCEL), Item(d, kRadioOne), Item(d, kRadioTwo),
                                      Item(d, IDOK), Item(d, kRadioTwo)}));
  EXPECT_EQ(IsDlgButtonChecked(d, kRadioOne), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, kRadioTwo), 1u);
  EXPECT_EQ(IsDlgButtonChecked(d, kCheck), 0u) << "the check box is in another group";
  // Arrowing onto a radio button clicks it, even when it is already checked, as the last UP shows.
  // Cancel and OK take the focus without a click, so three clicks remain of five moves.
  std::vector<std::pair<WORD, WORD>> clicks;
  for (auto command : Commands()) {
    if (command.second == BN_CLICKED) clicks.push_back(command);
  }
  EXPECT_EQ(clicks, (std::vector<std::pair<WORD, WORD>>{
                        {kRadioOne, BN_CLICKED}, {kRadioTwo, BN_CLICKED}, {kRadioTwo, BN_CLICKED}}));
}

TEST_F(SampleDialogTest, ArrowsSkipDisabledAndHiddenMembersOfAGroup) {
  // Going forward from the check box passes the disabled box, the hidden radio button and the
  // label, and comes back to where it started.
  HWND d = Modeless(kSampleDialog);
  // The labelled group: "Label", the two check boxes and the hidden radio button.
  EXPECT_EQ(GetNextDlgGroupItem(d, Item(d, kCheck), FALSE), Item(d, kCheck));
  // TRUE asks for the previous member, so the first one leads to the last; the call below makes
  // the same wrap forwards.
  EXPECT_EQ(GetNextDlgGroupItem(d, Item(d, IDOK), TRUE), Item(d, kRadioTwo));
  EXPECT_EQ(GetNextDlgGroupItem(d, Item(d, kRadioTwo), FALSE), Item(d, IDOK));
}

struct KeyCase {
  const char* name;
  const char* script;
  short result;  // what the dialog ended with
};

// GoogleTest finds this overload through the type's namespace and prints the name, not the raw
// bytes, when a case fails.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class DialogKeyTest : public SampleDialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, EndsTheDialogWithTheRightCommand) {
  // This StartScripted registers the sample templates again after the base version has run, so it
  // has to come before the dialog is made.
  StartScripted(GetParam().script);
  EXPECT_EQ(Modal(kSampleDialog), GetParam().result);
}

// Tabs go edit, recorder, OK, Cancel, so two reach OK and three reach Cancel. The click at (200,
// 174) is the middle of Cancel, which covers (160, 160) to (240, 188). The names become part of
// the test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(
        KeyCase{"ReturnInAnEditPressesTheDefaultButton", "10 key RETURN\n", IDOK},
        KeyCase{"ReturnOnAFocusedPushButtonPressesIt", "10 key TAB\n20 key TAB\n30 key TAB\n40 key RETURN\n",
                IDCANCEL},
        KeyCase{"EscapeIsCancel", "10 key ESCAPE\n", IDCANCEL},
        KeyCase{"SpaceOnTheFocusedButtonPressesIt", "10 key TAB\n20 key TAB\n30 key SPACE\n", IDOK},
        KeyCase{"ClickOnAButton", "10 click 200 174\n", IDCANCEL},
        KeyCase{"AltF4IsTheCloseCommandWhichMeansCancel", "10 key ALT+F4\n", IDCANCEL}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(SampleDialogTest, PressedButtonReleasedOutsideDoesNothing) {
  StartScripted("10 move 200 174\n");
  HWND d = Modeless(kSampleDialog);
  RunUntil(d, 20);
  HWND cancel = Item(d, IDCANCEL);
  // Mouse coordinates in these messages count from the button's own corner. Cancel is 80 x 28
  // pixels, so (5, 5) is inside it and x = 200 is outside.
  SendMessage(cancel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(5, 5));
  EXPECT_EQ(SendMessage(cancel, BM_GETSTATE, 0, 0) & 0x0004, 0x0004);
  // Moving off the button must clear the pressed bit while the mouse button is still held down.
  SendMessage(cancel, WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(200, 5));
  EXPECT_EQ(SendMessage(cancel, BM_GETSTATE, 0, 0) & 0x0004, 0);
  // The release outside has to end the capture without sending BN_CLICKED; a capture left behind
  // would keep mouse input on this button.
  SendMessage(cancel, WM_LBUTTONUP, 0, MAKELONG(200, 5));
  EXPECT_THAT(Commands(), ::testing::Not(::testing::Contains(std::pair<WORD, WORD>{IDCANCEL, BN_CLICKED})));
  EXPECT_EQ(GetCapture(), 0);
}

struct SystemKeyCase {
  const char* name;
  const char* key;
  WPARAM command;
};

void PrintTo(const SystemKeyCase& c, std::ostream* out) { *out << c.name; }

class SystemCommandTest : public SampleDialogTest, public ::testing::WithParamInterface<SystemKeyCase> {};

// Each system key reaches the dialog procedure as its command; a nonzero answer refuses
// it, and the dialog goes on.
TEST_P(SystemCommandTest, ReachesTheProcedureFirstAndCanBeRefused) {
  std::string script = std::string("10 key ") + GetParam().key + "\n";
  StartScripted(script.c_str());
  CurrentDialogAnswer() = [](HWND dialog, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    // Since the command is refused, nothing else would end the modal loop. The timer message gets
    // no answer below, so the fixture's procedure handles it and ends the dialog with kStopped.
    if (message == WM_INITDIALOG) SetTimer(dialog, kStopTimer, 100, 0);
    if (message == WM_SYSCOMMAND) return TRUE;
    return std::nullopt;
  };
  EXPECT_EQ(Modal(kSampleDialog), kStopped);
  // Comparing the whole list also proves that the key sent exactly one system command.
  EXPECT_EQ(SystemCommands(), std::vector<WPARAM>{GetParam().command});
  EXPECT_THAT(Commands(), ::testing::Not(::testing::Contains(std::pair<WORD, WORD>{IDCANCEL, BN_CLICKED})));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SystemCommandTest,
    ::testing::Values(SystemKeyCase{"AltF4", "ALT+F4", SC_CLOSE},
                      SystemKeyCase{"AltTab", "ALT+TAB", SC_NEXTWINDOW},
                      SystemKeyCase{"ShiftAltTab", "SHIFT+ALT+TAB", SC_PREVWINDOW},
                      SystemKeyCase{"CtrlEscape", "CTRL+ESCAPE", SC_TASKLIST}),
    [](const ::testing::TestParamInfo<SystemKeyCase>& info) { return std::string(info.param.name); });

TEST_F(SampleDialogTest, CloseCommandFromTheProgramIsCancelUnlessRefused) {
  HWND d = Modeless(kSampleDialog);
  // The close command arrives as IDCANCEL, on which the fixture's procedure ends the dialog. The
  // window is hidden but not destroyed, so the same handle can be used again below.
  SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_THAT(Commands(), ::testing::Contains(std::pair<WORD, WORD>{IDCANCEL, BN_CLICKED}));
  EXPECT_FALSE(IsWindowVisible(d)) << "EndDialog hides a modeless dialog";
  // The first IDCANCEL would otherwise still be found and fail the last check.
  DialogLog().clear();
  CurrentDialogAnswer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<BOOL> {
    if (message == WM_SYSCOMMAND) return TRUE;
    return std::nullopt;
  };
  SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_THAT(Commands(), ::testing::Not(::testing::Contains(std::pair<WORD, WORD>{IDCANCEL, BN_CLICKED})));
}

TEST_F(SampleDialogTest, UnrefusedWindowSwitchingActivatesTheNeighbours) {
  StartScripted("10 key ALT+TAB\n");
  // Each new window goes on top, so the stack from the top is the dialog, below, lowest.
  HWND lowest = Popup(300, 0, 100, 100);
  HWND below = Popup(400, 0, 100, 100);
  HWND d = Modeless(kSampleDialog);
  ASSERT_EQ(GetActiveWindow(), d);
  RunUntil(d, 20);
  EXPECT_EQ(GetActiveWindow(), below) << "the next window is the one just below";
  // The switch brought the other window to the top. Activating the dialog again restores the
  // stack, so that the lowest window is the one expected next.
  SetActiveWindow(d);
  SendMessage(d, WM_SYSCOMMAND, SC_PREVWINDOW, 0);
  EXPECT_EQ(GetActiveWindow(), lowest) << "the previous window is the lowest";
}

TEST_F(SampleDialogTest, ModalDialogDisablesItsOwnerWhoseTimersGoOn) {
  int ownerTicks = 0;
  // It starts as true so that the test fails if the check in the timer message never runs.
  bool ownerEnabledDuring = true;
  HWND owner = Popup(0, 0, 640, 480);
  CurrentAnswer() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == owner && message == WM_TIMER) ++ownerTicks;
    return std::nullopt;
  };
  // A 50 ms timer has room for about 20 ticks in the dialog's 1000 ms; asking for 15 leaves some
  // slack.
  SetTimer(owner, 1, 50, 0);
  CurrentDialogAnswer() = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<BOOL> {
    if (message == WM_INITDIALOG) SetTimer(dialog, kStopTimer, 1000, 0);
    // The owner's state is read in the message that ends the dialog, just before nullopt passes it
    // on to the fixture's procedure, because by the time Modal returns the owner is enabled again.
    if (message == WM_TIMER && wParam == kStopTimer) ownerEnabledDuring = IsWindowEnabled(owner) != FALSE;
    return std::nullopt;
  };
  EXPECT_EQ(Modal(kSampleDialog, owner), kStopped);
  EXPECT_GE(ownerTicks, 15) << "the owner's timer kept ticking behind the dialog";
  EXPECT_FALSE(ownerEnabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(SampleDialogTest, DisabledOwnerTakesNoInputWhileTheDialogRuns) {
  // The point (600, 400) is inside the owner and outside the dialog, so only the owner's disabled
  // state keeps the click from it. Escape then ends the loop.
  StartScripted("10 click 600 400\n20 key ESCAPE\n");
  HWND owner = Popup(0, 0, 640, 480);
  Log().clear();
  EXPECT_EQ(Modal(kSampleDialog, owner), IDCANCEL);
  EXPECT_TRUE(MessagesOf(owner, {WM_LBUTTONDOWN, WM_KEYDOWN}).empty());
}

// The message-filter hook sees every message of the dialog's loop with code 0 before
// it is dispatched; a nonzero answer consumes it.
std::vector<short>& HookCodes() {
  // A hook procedure has no parameter for test state, so the codes are kept in a static list,
  // which the test clears before use.
  static std::vector<short> codes;
  return codes;
}

// lParam is the address of the MSG in packed form and has to be converted before it is read. Only
// F1 going down is consumed; other messages pass with 0.
LRESULT ConsumeF1(short code, WPARAM, LPARAM lParam) {
  HookCodes().push_back(code);
  const MSG* msg = static_cast<const MSG*>(LParamToPointer(lParam));
  return msg->message == WM_KEYDOWN && msg->wParam == VK_F1 ? 1 : 0;
}

TEST_F(SampleDialogTest, MessageFilterHookConsumesF1BeforeTheControlSeesIt) {
  // Tab moves the focus from the edit to the recorder, whose log is read below. Tab and Escape are
  // used up by the dialog manager, so of the four keys just F1 and A could reach that control.
  StartScripted("10 key TAB\n20 key F1\n30 key A\n40 key ESCAPE\n");
  HookCodes().clear();
  HHOOK hook = SetWindowsHookEx(WH_MSGFILTER, MakeProcInstance(ConsumeF1, instance), instance, 0);
  ASSERT_NE(hook, 0u);
  Log().clear();
  EXPECT_EQ(Modal(kSampleDialog), IDCANCEL);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  std::vector<WPARAM> keys;
  for (const Recorded& r : Log()) {
    if (r.message == WM_KEYDOWN) keys.push_back(r.wParam);
  }
  // The braces make a list of one element; a virtual-key code for a letter equals its capital in
  // ASCII.
  EXPECT_EQ(keys, std::vector<WPARAM>{'A'}) << "F1 never reached the focused control";
  ASSERT_FALSE(HookCodes().empty());
  for (short code : HookCodes()) EXPECT_EQ(code, MSGF_DIALOGBOX);
}

// When the text is refused, value is 0 and translated is FALSE, so translated is what tells a
// failure from a real zero.
struct NumberCase {
  const char* text;
  BOOL isSigned;
  UINT value;
  BOOL translated;
};

class DialogNumberTest : public SampleDialogTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(DialogNumberTest, ReadsTextAsNumber) {
  HWND d = Modeless(kSampleDialog);
  SetDlgItemText(d, kEdit, GetParam().text);
  // 99 is neither TRUE nor FALSE, so the test fails if the call leaves the flag unwritten.
  BOOL translated = 99;
  EXPECT_EQ(GetDlgItemInt(d, kEdit, &translated, GetParam().isSigned), GetParam().value);
  EXPECT_EQ(translated, GetParam().translated);
}

// The quotes make blanks and the empty text visible, and the sign mode tells the two "-5" cases
// apart.
void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << '"' << c.text << '"' << (c.isSigned ? " signed" : " unsigned");
}

// Unsigned numbers run from 0 to 65535 and signed ones from -32768 to 32767; one step beyond fails
// and is not wrapped. Blanks around the number are allowed, but a stray character such as in "12a"
// refuses the whole text. With no name function the tests are numbered, as these texts could not
// be test names.
INSTANTIATE_TEST_SUITE_P(Texts, DialogNumberTest,
                         ::testing::Values(NumberCase{"50", FALSE, 50, TRUE},
                                           NumberCase{"  12  ", FALSE, 12, TRUE},
                                           NumberCase{"-5", TRUE, static_cast<UINT>(-5), TRUE},
                                           NumberCase{"-5", FALSE, 0, FALSE},
                                           NumberCase{"65535", FALSE, 65535, TRUE},
                                           NumberCase{"65536", FALSE, 0, FALSE},
                                           NumberCase{"32767", TRUE, 32767, TRUE},
                                           NumberCase{"32768", TRUE, 0, FALSE},
                                           NumberCase{"-32768", TRUE, static_cast<UINT>(-32768), TRUE},
                                           NumberCase{"abc", FALSE, 0, FALSE},
                                           NumberCase{"12a", TRUE, 0, FALSE},
                                           NumberCase{"", FALSE, 0, FALSE},
                                           NumberCase{"-", TRUE, 0, FALSE}));

TEST_F(SampleDialogTest, NumbersAndChecksRoundTrip) {
  HWND d = Modeless(kSampleDialog);
  char text[16];
  // The last argument decides how the value is written: FALSE gives 65535, while TRUE below gives
  // a minus sign.
  SetDlgItemInt(d, kEdit, 65535, FALSE);
  GetDlgItemText(d, kEdit, text, sizeof text);
  EXPECT_STREQ(text, "65535");
  SetDlgItemInt(d, kEdit, static_cast<UINT>(-38), TRUE);
  GetDlgItemText(d, kEdit, text, sizeof text);
  EXPECT_STREQ(text, "-38");

  CheckDlgButton(d, kCheck, 1);
  EXPECT_EQ(IsDlgButtonChecked(d, kCheck), 1u);
  // The two ids bound a range: the button named last is checked and the others in it are cleared.
  CheckRadioButton(d, kRadioOne, kRadioTwo, kRadioTwo);
  EXPECT_EQ(IsDlgButtonChecked(d, kRadioOne), 0u);
  EXPECT_EQ(IsDlgButtonChecked(d, kRadioTwo), 1u);
  EXPECT_EQ(IsDlgButtonChecked(d, IDOK), 0u) << "a push button has no check state";
}

TEST_F(SampleDialogTest, DialogUnitsComeFromTheSystemFont) {
  // The low word is the horizontal base and the high word the vertical one. A unit is a quarter of
  // the first and an eighth of the second: 8 / 4 = 2 and 16 / 8 = 2 pixels.
  EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(8, 16)));
  HWND d = Modeless(kSampleDialog);
  // The four fields are scaled one by one, so a position and size may stand in the RECT although
  // right is less than left: 189 x 2 = 378 and 55 x 2 = 110.
  RECT r{189, 126, 55, 14};
  MapDialogRect(d, &r);
  EXPECT_EQ(r, (RECT{378, 252, 110, 28}));
}

}  // namespace
}  // namespace nightfog_test
