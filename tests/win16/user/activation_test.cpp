/*
 * Checks which window is active and which has the focus as windows are shown, disabled, destroyed
 * and restacked, and as the desktop takes the focus and gives it back. The tests make windows,
 * clear the message log, cause one change, then compare the logged messages or the window state
 * with what is expected. Desktop input goes in through Feed and is followed by Pump before
 * anything is checked. Sequences are compared across windows, so the order between the old and the
 * new window counts too.
 */
#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

using ActivationTest = ScriptedUserTest;

// Messages outside this list are dropped before the comparison, so painting or sizing messages
// cannot upset the expected sequences.
const std::vector<UINT> kActivationMessages = {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP,
                                               WM_SETFOCUS, WM_KILLFOCUS};

// One logged message in a form that is the same for both kinds: the fields a message does not use
// are 0, and the defaulted comparison lets whole vectors be compared.
struct Step {
  HWND hwnd;
  UINT message;
  WPARAM state;       // wParam of the activation messages, 0 for the focus ones
  HWND otherWindow;   // wParam of the focus messages, low word of lParam of WM_ACTIVATE
  bool operator==(const Step&) const = default;
};

std::vector<Step> ActivationSteps() {
  std::vector<Step> steps;
  for (const Recorded& r : Only(kActivationMessages)) {
    const bool focus = r.message == WM_SETFOCUS || r.message == WM_KILLFOCUS;
    // The focus messages carry the other window in wParam, WM_ACTIVATE in the low word of lParam.
    // For the remaining two the field stays 0.
    HWND other = focus ? HWND(r.wParam) : r.message == WM_ACTIVATE ? HWND(LOWORD(r.lParam)) : 0;
    steps.push_back({r.hwnd, r.message, focus ? WPARAM{0} : r.wParam, other});
  }
  return steps;
}

TEST_F(ActivationTest, SwitchingWindowsDeactivatesTheOldOneFirst) {
  HWND a = Popup(0, 0, 100, 100);
  // Without WS_VISIBLE this window starts hidden, so a is still the active one when ShowWindow is
  // called.
  HWND b = Popup(200, 0, 100, 100, 0, 0, WS_POPUP);
  Log().clear();
  ShowWindow(b, SW_SHOWNORMAL);
  // Both windows belong to the same program, so no WM_ACTIVATEAPP is expected. The focus moves
  // only after both windows have heard of the activation.
  EXPECT_EQ(ActivationSteps(), (std::vector<Step>{{a, WM_NCACTIVATE, FALSE, 0},
                                                  {a, WM_ACTIVATE, WA_INACTIVE, b},
                                                  {b, WM_NCACTIVATE, TRUE, 0},
                                                  {b, WM_ACTIVATE, WA_ACTIVE, a},
                                                  {a, WM_KILLFOCUS, 0, b},
                                                  {b, WM_SETFOCUS, 0, a}}));
  EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(ActivationTest, TheDesktopTakingAndGivingBackFocusIsAnApplicationSwitch) {
  HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
  HWND other = Popup(0, 0, 10, 10, 0, 0, WS_POPUP);  // hidden: takes no activation
  // Messages still waiting from the creation are handled here, before the log is cleared, so they
  // cannot mix with those of the focus loss.
  Pump();
  Log().clear();
  Feed({win16::InputKind::FocusLost});
  Pump();
  // Even the hidden window hears WM_ACTIVATEAPP, as it goes to each top-level window. The focus is
  // lost last.
  EXPECT_EQ(ActivationSteps(), (std::vector<Step>{{saver, WM_NCACTIVATE, FALSE, 0},
                                                  {saver, WM_ACTIVATE, WA_INACTIVE, 0},
                                                  {saver, WM_ACTIVATEAPP, FALSE, 0},
                                                  {other, WM_ACTIVATEAPP, FALSE, 0},
                                                  {saver, WM_KILLFOCUS, 0, 0}}));
  EXPECT_EQ(GetActiveWindow(), 0);
  EXPECT_EQ(GetFocus(), 0);

  Log().clear();
  Feed({win16::InputKind::FocusGained});
  Pump();
  // Not the mirror image of the loss: here the focus message comes before WM_ACTIVATEAPP.
  EXPECT_EQ(ActivationSteps(), (std::vector<Step>{{saver, WM_NCACTIVATE, TRUE, 0},
                                                  {saver, WM_ACTIVATE, WA_ACTIVE, 0},
                                                  {saver, WM_SETFOCUS, 0, 0},
                                                  {saver, WM_ACTIVATEAPP, TRUE, 0},
                                                  {other, WM_ACTIVATEAPP, TRUE, 0}}));
  EXPECT_EQ(GetActiveWindow(), saver);
}

TEST_F(ActivationTest, ModalPatternDisabledOwnerGetsActivationBackWhenTheDialogGoes) {
  HWND owner = Popup(0, 0, 640, 480, WS_EX_TOPMOST);
  EnableWindow(owner, FALSE);
  HWND dialog = Popup(100, 100, 200, 100, 0, owner);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(SetActiveWindow(owner), 0) << "a disabled window cannot be activated";
  EXPECT_EQ(GetActiveWindow(), dialog);

  // A click on the disabled owner neither activates it nor reaches it.
  Pump();
  Log().clear();
  // The point 10, 10 lies in the owner but outside the dialog, which begins at 100, 100.
  Feed({win16::InputKind::ButtonDown, 0, false, false, false, 0, 10, 10});
  Pump();
  EXPECT_TRUE(MessagesOf(owner).empty());
  EXPECT_EQ(GetActiveWindow(), dialog);

  // The owner must be enabled before the dialog goes, since a disabled window cannot take the
  // activation.
  EnableWindow(owner, TRUE);
  Log().clear();
  DestroyWindow(dialog);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  EXPECT_EQ(MessagesOf(owner, {WM_ACTIVATE}), std::vector<UINT>{WM_ACTIVATE});
}

TEST_F(ActivationTest, TopmostAndOwnedWindowsStayAboveOnTheScreen) {
  // Three windows over one point: a topmost one, a plain one activated later, and a
  // window owned by the topmost one.
  HWND topmost = Popup(0, 0, 100, 100, WS_EX_TOPMOST);
  // The point 60, 60 lies in all three windows, so WindowFromPoint tells which is uppermost.
  HWND plain = Popup(50, 50, 100, 100);
  EXPECT_EQ(WindowFromPoint({60, 60}), topmost) << "activation does not lift a plain window over a topmost one";
  HWND owned = Popup(40, 40, 100, 100, 0, topmost);
  EXPECT_EQ(WindowFromPoint({60, 60}), owned);
  SetActiveWindow(topmost);
  EXPECT_EQ(WindowFromPoint({60, 60}), owned) << "an owned window stays above its owner";
  // A reference to the live list, which runs from the bottom window to the top one; the later
  // comparisons see each change without fetching it again.
  const auto& z = win16::user::TopLevelZOrder();
  EXPECT_EQ(z, (std::vector<HWND>{plain, topmost, owned}));

  SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(z, (std::vector<HWND>{plain, topmost, owned})) << "never below its owner";
  SetWindowPos(plain, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(z, (std::vector<HWND>{topmost, owned, plain}));
  EXPECT_EQ(WindowFromPoint({60, 60}), plain);
  SetWindowPos(plain, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(z, (std::vector<HWND>{plain, topmost, owned})) << "the bottom of the topmost band";
}

TEST_F(ActivationTest, FocusMovesWithKillAndSetAndRefusesDisabledWindows) {
  HWND dialog = Popup(0, 0, 200, 200);
  HWND first = Child(dialog, 1, 0, 0, 50, 20);
  HWND second = Child(dialog, 2, 0, 30, 50, 20);
  SetFocus(first);
  Log().clear();
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(ActivationSteps(), (std::vector<Step>{{first, WM_KILLFOCUS, 0, second},
                                                  {second, WM_SETFOCUS, 0, first}}));
  EnableWindow(first, FALSE);
  // The refusal returns 0 and leaves the focus where it was.
  EXPECT_EQ(SetFocus(first), 0);
  EXPECT_EQ(GetFocus(), second);
  EnableWindow(second, FALSE);
  EXPECT_EQ(GetFocus(), 0) << "disabling the focus window takes the focus away";
  EXPECT_EQ(MessagesOf(second, {WM_ENABLE}), std::vector<UINT>{WM_ENABLE});
}

TEST_F(ActivationTest, RefusingToLookInactiveKeepsTheCaptionActive) {
  HWND saver = Popup(0, 0, 640, 480, WS_EX_TOPMOST, 0, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  CurrentAnswer() = [](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    // Only the change to inactive is refused; for everything else the empty optional gives no
    // answer of the test's own.
    if (message == WM_NCACTIVATE && wParam == FALSE) return 0;
    return std::nullopt;
  };
  Feed({win16::InputKind::FocusLost});
  Pump();
  EXPECT_TRUE(win16::user::LookUpWindow(saver)->captionActive);
  EXPECT_EQ(GetActiveWindow(), 0) << "the desktop took activation all the same";
}

}  // namespace
}  // namespace nightfog_test
