// Message boxes: centred, word-wrapped, closed by RETURN, ESCAPE, SPACE or a click on
// OK, modal to their owner or to everything, their loop offered to the message-filter
// hook with code 1; and the box FatalAppExit shows on an interactive display.
#include <cstdio>
#include <string>

#include "tests/win16/user/user_fixture.h"
#include "win16/kernel/kernel.h"

namespace nightfog_test {
namespace {

// The three spaces before the number count too: the line is 27 characters long, and that length
// sets the width of the box and the positions used below.
constexpr char kPowerText[] = "Your machine power is   1.2";
constexpr char kPowerCaption[] = "3D Viewing Power";

// What the box loop looked like, taken from the message-filter hook.
struct Seen {
  std::vector<short> codes;
  HWND box = 0;
  RECT boxRect{};
  std::string caption;
  DWORD exStyle = 0;
  std::vector<HWND> enabled;  // of the windows a test asks about, those enabled meanwhile
  win16::Surface screen;
};

// The hook is a plain function that is handed no object, so it shares its findings with the tests
// through this static. It outlives a single test and has to be reset between them.
Seen& Observed() {
  static Seen seen;
  return seen;
}

// Filled by a test before it opens the box and read by the hook during the box's loop.
std::vector<HWND>& Watched() {
  static std::vector<HWND> watched;
  return watched;
}

LRESULT Observe(short code, WPARAM, LPARAM) {
  Seen& seen = Observed();
  seen.codes.push_back(code);
  // The box takes the activation when it opens, so the active window seen from within its loop is
  // the box itself.
  HWND active = GetActiveWindow();
  if (active != 0 && seen.box == 0) {
    seen.box = active;
    GetWindowRect(active, &seen.boxRect);
    char caption[64];
    GetWindowText(active, caption, sizeof caption);
    seen.caption = caption;
    seen.exStyle = static_cast<DWORD>(GetWindowLong(active, GWL_EXSTYLE));
    seen.enabled.clear();
    for (HWND w : Watched()) {
      if (IsWindowEnabled(w)) seen.enabled.push_back(w);
    }
  }
  // Taken on each call and not just the first, because the box may not have been painted yet when
  // the hook first runs.
  seen.screen = win16::CurrentScreen();
  // Zero lets the box's loop go on with the message; any other value would claim it as handled,
  // and the key that should close the box would be lost.
  return 0;
}

class MessageBoxTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    Reset();
  }
  void TearDown() override {
    // The hook is removed while the window system it belongs to is still up, hence before the base
    // class takes that down.
    if (hook_ != 0) UnhookWindowsHookEx(hook_);
    UserTest::TearDown();
  }

  // Starts over with a new script, so a test calls it before creating windows or filling
  // Watched(), which Reset empties. The hook set in SetUp is removed first, since Reset overwrites
  // `hook_` without looking at it.
  void Scripted(const char* script) {
    if (hook_ != 0) UnhookWindowsHookEx(hook_);
    StartWithScript(script);
    Reset();
  }

  // The right and bottom edges are not part of the area, as usual for a RECT; each matching pixel
  // adds 1.
  int Count(const win16::Surface& screen, RECT area, uint32_t pixel) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) count += screen.At(x, y) == pixel;
    }
    return count;
  }

 private:
  void Reset() {
    Observed() = Seen{};
    Watched().clear();
    hook_ = SetWindowsHookEx(WH_MSGFILTER, MakeProcInstance(Observe, 0), 0, 0);
  }
  HHOOK hook_ = 0;
};

// One line of 27 characters: a client area of 248 x 88, a window of 256 x 115 centred
// at (192, 182) with its OK button at (280, 253) to (360, 281).
TEST_F(MessageBoxTest, PowerMeterBoxIsCentredWithItsTextAndOneButton) {
  Scripted("10 key RETURN\n");
  EXPECT_EQ(MessageBox(0, kPowerText, kPowerCaption, MB_OK | MB_SYSTEMMODAL), IDOK);
  const Seen& seen = Observed();
  EXPECT_EQ(seen.boxRect.left, 192);
  EXPECT_EQ(seen.boxRect.top, 182);
  EXPECT_EQ(seen.boxRect.right, 448);
  EXPECT_EQ(seen.boxRect.bottom, 297);
  EXPECT_EQ(seen.caption, kPowerCaption);
  EXPECT_TRUE(seen.exStyle & WS_EX_TOPMOST) << "system-modal boxes stay above everything";
  ASSERT_FALSE(seen.codes.empty());
  for (short code : seen.codes) EXPECT_EQ(code, MSGF_MESSAGEBOX);
  // The text starts 4 + 16 = 20 pixels from the window's left edge and 23 + 16 = 39 from its top,
  // at (212, 221). At 8 pixels a character, 27 of them reach 212 + 216 = 428, and a line is 16
  // high.
  EXPECT_GT(Count(seen.screen, RECT{212, 221, 428, 237}, 0x000000), 100) << "the text line";
  EXPECT_EQ(seen.screen.At(281, 253), 0x000000u) << "OK's border";
  // The row below the border is black as well: the default button's outline is two pixels thick.
  EXPECT_EQ(seen.screen.At(281, 254), 0x000000u) << "OK is the default button";
  EXPECT_FALSE(IsWindow(seen.box)) << "gone once it returned";
}

struct CloseCase {
  const char* name;
  const char* script;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxCloseTest : public MessageBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MessageBoxCloseTest, AnswersOk) {
  Scripted(GetParam().script);
  // OK is the one button, so ESCAPE and ALT+F4 must answer IDOK as well and not IDCANCEL.
  EXPECT_EQ(MessageBox(0, kPowerText, kPowerCaption, MB_OK), IDOK);
}

// The click at (320, 267) hits the centre of the OK button, which spans 280 to 360 and 253 to 281.
INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxCloseTest,
    ::testing::Values(CloseCase{"Return", "10 key RETURN\n"}, CloseCase{"Escape", "10 key ESCAPE\n"},
                      CloseCase{"Space", "10 key SPACE\n"}, CloseCase{"ClickOnOk", "10 click 320 267\n"},
                      CloseCase{"AltF4", "10 key ALT+F4\n"}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ClickBesideTheButtonDoesNotClose) {
  // The click is at the button's height but 50 pixels left of its edge. If it did close the box,
  // the RETURN at 20 would come too late to be seen.
  Scripted("10 click 230 267\n20 key RETURN\n");
  EXPECT_EQ(MessageBox(0, kPowerText, kPowerCaption, MB_OK), IDOK);
  int keyMessages = 0;
  // Counts the hook's calls for messages of whatever kind, not keys alone; more than three mean
  // that the loop ran on past the click.
  for (short code : Observed().codes) keyMessages += code == MSGF_MESSAGEBOX;
  EXPECT_GT(keyMessages, 3) << "the box was still there for the key";
}

TEST_F(MessageBoxTest, LongTextWrapsWithinFiveEighthsOfTheScreen) {
  Scripted("10 key RETURN\n");
  std::string text;
  // Twelve times 15 characters make 180. At 8 pixels each, a line of 400 pixels holds 50, so the
  // text needs several lines.
  for (int i = 0; i < 12; ++i) text += "wrapping words ";
  MessageBox(0, text.c_str(), "Long", MB_OK);
  RECT r = Observed().boxRect;
  // Five eighths of 640 are 400 for the text, plus a margin of 16 on either side and 8 for the
  // frame.
  EXPECT_LE(r.right - r.left, 400 + 2 * 16 + 8);
  // 115 is the height of the window with one line and 16 that of a further line.
  EXPECT_GT(r.bottom - r.top, 115 + 16) << "more than one line";
  EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
}

TEST_F(MessageBoxTest, SystemModalBoxDisablesEveryOtherWindowWhoseTimersGoOn) {
  Scripted("200 key RETURN\n");
  HWND other = Popup(0, 0, 640, 480);
  // Set after Scripted, which clears the list, and before the box opens, since the hook looks at
  // these windows just once.
  Watched() = {other};
  int ticks = 0;
  CurrentAnswer() = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (hwnd == other && message == WM_TIMER) ++ticks;
    return std::nullopt;
  };
  SetTimer(other, 1, 20, 0);
  EXPECT_EQ(MessageBox(0, kPowerText, kPowerCaption, MB_OK | MB_SYSTEMMODAL), IDOK);
  EXPECT_TRUE(Observed().enabled.empty()) << "the other window was disabled";
  EXPECT_TRUE(IsWindowEnabled(other));
  // RETURN comes at 200 ms and the timer runs every 20, which allows about ten ticks; the limit
  // leaves a little room at both ends.
  EXPECT_GE(ticks, 8);
  EXPECT_EQ(GetActiveWindow(), other) << "activation returns";
}

TEST_F(MessageBoxTest, OwnedBoxDisablesOnlyItsOwner) {
  Scripted("10 key RETURN\n");
  HWND owner = Popup(0, 0, 320, 480);
  HWND other = Popup(320, 0, 320, 480);
  Watched() = {owner, other};
  EXPECT_EQ(MessageBox(owner, "text", "caption", MB_OK), IDOK);
  // Both windows were watched, and the owner alone is missing from those found enabled.
  EXPECT_EQ(Observed().enabled, std::vector<HWND>{other});
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(Observed().exStyle & WS_EX_TOPMOST);
}

TEST_F(MessageBoxTest, IconStandsLeftOfTheText) {
  Scripted("10 key RETURN\n");
  MessageBox(0, "stop", "caption", MB_OK | MB_ICONHAND);
  const Seen& seen = Observed();
  // The icon at 16 pixels into the client area, which starts 4 and 23 pixels in.
  int left = seen.boxRect.left + 4 + 16;
  int top = seen.boxRect.top + 23 + 16;
  // An icon area of 32 x 32 holds 1024 pixels, and more than 200 of them must be red. The casts
  // are needed because RECT's fields are 16 bits wide and braces do not accept a narrowing from
  // int.
  EXPECT_GT(Count(seen.screen, RECT{static_cast<int16_t>(left), static_cast<int16_t>(top),
                                    static_cast<int16_t>(left + 32), static_cast<int16_t>(top + 32)},
                  0xFF0000),
            200);
}

// A display that says it can show boxes, and reports which one appears.
class InteractiveDisplay : public win16::HeadlessDisplay {
 public:
  using HeadlessDisplay::HeadlessDisplay;
  bool IsInteractive() const override { return interactive; }
  bool interactive = true;
};

// Runs in the child process of a death test, so the display and observer it installs do not reach
// other tests. The scripted RETURN closes the box; without it the box's loop would have nothing to
// end it.
void RunFatalExit(bool interactive) {
  win16::user::ResetForTests();
  win16::headless::Script script;
  std::string error;
  win16::headless::ParseScript("10 key RETURN\n", &script, &error);
  auto display = std::make_unique<InteractiveDisplay>(640, 480, std::move(script));
  // Must be set before the display is handed over, because the pointer is moved away on the next
  // line.
  display->interactive = interactive;
  win16::SetCurrentDisplay(std::move(display));
  // Reports the box on stderr, the output a death test can match. The lambda captures nothing, so
  // `told` is static; it keeps the caption from being printed again for each later message.
  win16::SetDispatchObserver([](const MSG&) {
    static bool told = false;
    char caption[64] = "";
    GetWindowText(GetActiveWindow(), caption, sizeof caption);
    if (!told && caption[0] != '\0') {
      std::fprintf(stderr, "box: %s\n", caption);
      told = true;
    }
  });
  FatalAppExit(0, "Too Many Stars");
}

TEST(FatalMessageBox, ShowsOnAnInteractiveDisplayBeforeTheProcessEnds) {
  // The error line has to come before the box. The group in the middle matches line breaks as
  // well, so other output may stand between the two.
  EXPECT_EXIT(RunFatalExit(true), ::testing::ExitedWithCode(3),
              std::string(program_invocation_short_name) + ": Too Many Stars\n(.|\n)*box: Application Error");
}

TEST(FatalMessageBox, IsNotShownHeadless) {
  // Anchored at both ends: the error line must be the whole output, which rules out a line about a
  // box.
  EXPECT_EXIT(RunFatalExit(false), ::testing::ExitedWithCode(3), "^" + std::string(program_invocation_short_name) + ": Too Many Stars\n$");
}

}  // namespace
}  // namespace nightfog_test
