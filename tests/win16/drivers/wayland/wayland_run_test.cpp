// The nightfog program on a Wayland compositor without X: the saver full screen on the
// output, the preview window and the configuration dialog draw and take input, and
// SIGTERM ends a run at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "shell/scramble_password.h"
#include "tests/cp932_password_entry.h"
#include "tests/support/weston_session.h"

namespace {

namespace fs = std::filesystem;
using nightfog_test::ChildProcess;
using nightfog_test::Rgb;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using nightfog_test::WestonSession;
using namespace std::chrono_literals;

class WaylandRunTest : public ::testing::Test {
 protected:
  virtual int Outputs() const { return 1; }
  virtual std::string KeyLayout() const { return ""; }

  void SetUp() override {
    std::string error;
    weston_ = WestonSession::Start(&error, Outputs(), KeyLayout());
    ASSERT_TRUE(weston_) << error;
    std::string pattern = (fs::temp_directory_path() / "nightfog-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    windir_ = pattern;
  }

  void TearDown() override {
    program_.reset();
    weston_.reset();
    std::error_code ignored;
    fs::remove_all(windir_, ignored);
  }

  // The program with no X server to fall back on.
  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), {"env", "-u", "DISPLAY", NIGHTFOG_BINARY});
    std::vector<std::string> environment = weston_->ClientEnvironment();
    environment.push_back("NIGHTFOG_WINDIR=" + windir_);
    program_ = ChildProcess::Start(args, environment, windir_ + "/output.txt");
    ASSERT_TRUE(program_);
  }

  bool Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, weston_->XDisplay());
  }

  // The sign that input sent before the call has been handled: the output shows new
  // frames, which the program draws after its event wait. Input passes the compositor
  // on its way, hence more than on X.
  bool AwaitNewFrames(int frames = 5) {
    return weston_->AwaitNewFrames(frames, 0, 5s);
  }

  int CountOutputPixels(bool (*test)(const Rgb&), int output = 0) {
    std::vector<Rgb> pixels = weston_->CaptureOutput(output);
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), test));
  }

  void ExpectExitStatus(int status, std::chrono::milliseconds within = 2s) {
    ASSERT_TRUE(program_->WaitExit(within)) << "still running\n" << Output();
    EXPECT_EQ(program_->ExitStatus(), status) << Output();
  }

  std::string Output() {
    std::ifstream in(windir_ + "/output.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::unique_ptr<WestonSession> weston_;
  std::unique_ptr<ChildProcess> program_;
  std::string windir_;
};

class WaylandTwoOutputsTest : public WaylandRunTest {
 protected:
  int Outputs() const override { return 2; }
};

// A German keyboard, which weston takes from the outer server when it starts.
class WaylandGermanKeyboardTest : public WaylandRunTest {
 protected:
  std::string KeyLayout() const override { return "de"; }
};

bool Whitish(const Rgb& p) { return p.IsWhitish(); }
// Neither the saver's black nor its white: the desktop shows through.
bool NeitherBlackNorWhite(const Rgb& p) { return !p.IsBlack() && !p.IsWhitish(); }

TEST_F(WaylandRunTest, SaverCoversTheOutputAndAKeyEndsIt) {
  ASSERT_GT(CountOutputPixels(NeitherBlackNorWhite), 0) << "weston shows no desktop";
  Start({"/s"});
  // The saver draws, and nothing of the desktop (its panel, its background) is left.
  EXPECT_TRUE(WaitUntil([&] {
    return CountOutputPixels(Whitish) > 0 && CountOutputPixels(NeitherBlackNorWhite) == 0;
  }, 3s)) << Output();
  ASSERT_TRUE(Xdotool({"key", "a"}));
  ExpectExitStatus(0);
}

// Which output the compositor lists first is its own choice: the saver takes that one.
TEST_F(WaylandTwoOutputsTest, SaverOnOneOutputBlackOnTheOtherInputThereEndsIt) {
  ASSERT_GT(CountOutputPixels(NeitherBlackNorWhite, 1), 0) << "weston shows no second desktop";
  Start({"/s"});
  int saver = -1;
  EXPECT_TRUE(WaitUntil([&] {
    bool covered = CountOutputPixels(NeitherBlackNorWhite, 0) == 0 &&
                   CountOutputPixels(NeitherBlackNorWhite, 1) == 0;
    for (int output : {0, 1}) {
      if (covered && CountOutputPixels(Whitish, output) > 0) saver = output;
    }
    return saver >= 0;
  }, 3s)) << Output();
  ASSERT_GE(saver, 0);
  int other = 1 - saver;
  EXPECT_EQ(CountOutputPixels(Whitish, other), 0);
  // The pointer moves over the black output only.
  int middle = other * WestonSession::kOutputWidth + WestonSession::kOutputWidth / 2;
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(middle), "100"}));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(Xdotool({"mousemove", std::to_string(middle + 50), "200"}));
  ExpectExitStatus(0);
}

TEST_F(WaylandRunTest, PointerMovesEndTheSaver) {
  ASSERT_TRUE(Xdotool({"mousemove", "100", "100"}));
  Start({"/s"});
  ASSERT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 0; }, 3s)) << Output();
  ASSERT_TRUE(Xdotool({"mousemove", "101", "100"}));
  EXPECT_TRUE(AwaitNewFrames()) << "the saver stopped drawing: a pixel of movement is jitter\n"
                                << Output();
  EXPECT_TRUE(program_->Running()) << "a pixel of movement is jitter\n" << Output();
  ASSERT_TRUE(Xdotool({"mousemove", "400", "300"}));
  ExpectExitStatus(0);
}

// The pointer's place when the saver appears is the reference: the very first move
// beyond the threshold ends it, as on X11.
TEST_F(WaylandRunTest, TheFirstMoveBeyondTheThresholdEndsTheSaver) {
  ASSERT_TRUE(Xdotool({"mousemove", "100", "100"}));
  Start({"/s"});
  ASSERT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 0; }, 3s)) << Output();
  ASSERT_TRUE(Xdotool({"mousemove", "200", "100"}));
  ExpectExitStatus(0);
}

TEST_F(WaylandRunTest, SigtermEndsTheSaverAtOnce) {
  Start({"/s"});
  ASSERT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 0; }, 3s)) << Output();
  auto sent = std::chrono::steady_clock::now();
  program_->Signal(SIGTERM);
  ExpectExitStatus(0, 1s);
  EXPECT_LT(std::chrono::steady_clock::now() - sent, 200ms);
}

TEST_F(WaylandRunTest, PreviewWindowDrawsAndAKeyEndsIt) {
  Start({"-window", "-geometry", "320x240"});
  // A window of its own size: the saver draws in it, and the desktop stays around it.
  EXPECT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 0; }, 3s)) << Output();
  EXPECT_GT(CountOutputPixels(NeitherBlackNorWhite),
            WestonSession::kOutputWidth * WestonSession::kOutputHeight / 2);
  ASSERT_TRUE(Xdotool({"key", "a"}));
  ExpectExitStatus(0);
}

TEST_F(WaylandRunTest, ConfigurationDialogDrawsAndItsKeysWork) {
  Start({"/c"});
  // The dialog's face is white; weston's desktop has none.
  EXPECT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 10000; }, 3s)) << Output();
  // Escape is the dialog's cancel: it ends without writing settings.
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  ExpectExitStatus(1);
  EXPECT_FALSE(fs::exists(windir_ + "/control.ini"));
}

// The compositor leaves key repeat to its clients: a held BACK empties the field.
TEST_F(WaylandRunTest, AHeldKeyRepeatsInTheDialog) {
  Start({"/c"});
  ASSERT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 10000; }, 3s)) << Output();
  // The interval field has the focus with its "50" selected; END keeps the text.
  ASSERT_TRUE(Xdotool({"key", "End"}));
  ASSERT_TRUE(Xdotool({"keydown", "BackSpace"}));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(Xdotool({"keyup", "BackSpace"}));
  ASSERT_TRUE(Xdotool({"type", "9"}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_TRUE(program_->WaitExit(2s)) << Output();
  std::ifstream in(windir_ + "/control.ini");
  std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(settings.find("Speed=9\r\n"), std::string::npos) << settings;
}

// The password edit turns the input method off; the keys still type every character
// code page 932 holds.
TEST_F(WaylandGermanKeyboardTest, TypedPasswordReachesThePasswordRequest) {
  // § (code page 932 81 98), Shift+3 on a German keyboard: no Windows key code types it.
  std::string scrambled = "\x81\x98" "pass";
  scrambled.resize(kPasswordLength + 1, '\0');
  ScramblePassword(scrambled.data());
  std::ofstream(windir_ + "/control.ini", std::ios::binary)
      << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n[" << nightfog_test::kPasswordSection << "]\r\n"
      << nightfog_test::kPasswordKey << "=" << scrambled.c_str() << "\r\n";
  Start({"/s"});
  ASSERT_TRUE(WaitUntil([&] { return CountOutputPixels(Whitish) > 0; }, 3s)) << Output();
  // The request's face: more white than the scene shows. A key that comes before the
  // compositor gives the new surface the keyboard (a loaded machine) is pressed again.
  bool asked = false;
  for (int tries = 0; tries < 3 && !asked; ++tries) {
    ASSERT_TRUE(Xdotool({"key", "F2"}));
    asked = WaitUntil([&] { return CountOutputPixels(Whitish) > 5000; }, 2s);
  }
  ASSERT_TRUE(asked) << "no request\n" << Output();
  ASSERT_TRUE(Xdotool({"key", "shift+3"}));
  ASSERT_TRUE(Xdotool({"type", "--delay", "50", "pass"}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ExpectExitStatus(0, 3s);
}

// The key or click that wakes the saver opens the request and types nothing into it.
TEST_F(WaylandRunTest, TheRightPasswordEndsTheSaverWhateverWokeIt) {
  std::ofstream(windir_ + "/control.ini", std::ios::binary)
      << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n[" << nightfog_test::kPasswordSection << "]\r\n"
      << nightfog_test::kPasswordKey << "=9j/l>{\r\n";
  const std::vector<std::string> kWakings[] = {{"key", "a"}, {"key", "space"}, {"click", "1"}};
  for (const std::vector<std::string>& waking : kWakings) {
    SCOPED_TRACE(waking[0] + " " + waking[1]);
    Start({"/s"});
    // Until the saver covers the output, a click goes to the desktop, whose panel clock
    // is white too: at the pointer's corner, its launcher opens a terminal that takes
    // the keys.
    ASSERT_TRUE(WaitUntil([&] {
      return CountOutputPixels(Whitish) > 0 && CountOutputPixels(NeitherBlackNorWhite) == 0;
    }, 3s)) << Output();
    // As above, input that comes before the compositor gives the surface the keyboard is
    // lost, and the saver draws on without the request, whose painting would come before
    // its next frames. Only then is it sent again: never while the request may yet come
    // up (slowly, on a loaded machine), where a second letter would type into it.
    bool asked = false;
    for (int tries = 0; tries < 3 && !asked; ++tries) {
      ASSERT_TRUE(Xdotool(waking));
      ASSERT_TRUE(AwaitNewFrames()) << "the saver stopped drawing\n" << Output();
      asked = CountOutputPixels(Whitish) > 5000;
    }
    ASSERT_TRUE(asked) << "no request\n" << Output();
    ASSERT_TRUE(Xdotool({"type", "--delay", "50", "secret"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    ExpectExitStatus(0, 3s);
  }
}

TEST_F(WaylandRunTest, NoCompositorIsAnErrorWithAMessage) {
  program_ = ChildProcess::Start({"env", "-u", "DISPLAY", NIGHTFOG_BINARY, "/s"},
                                 {"WAYLAND_DISPLAY=wl-nf-nobody-listens",
                                  "NIGHTFOG_WINDIR=" + windir_},
                                 windir_ + "/output.txt");
  ASSERT_TRUE(program_);
  ExpectExitStatus(2);
  EXPECT_NE(Output().find("cannot connect to the Wayland compositor"), std::string::npos)
      << Output();
}

}  // namespace
