// Keys reach the saver again after its own dialogs end: the password request cancelled,
// the wrong-password notice acknowledged, the help box closed. Each time the next key
// asks for the password again, on a bare server and under a window manager; so does a
// key after another program maps a window over the saver, and the right password ends it
// whatever woke it.
#include <fstream>
#include <thread>

#include "tests/support/desktop_session.h"
#include "tests/cp932_password_entry.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using namespace std::chrono_literals;

constexpr auto kShows = 2s;
constexpr int kDialogWhite = 5000;

struct Closing {
  const char* name;
  std::vector<std::vector<std::string>> keys;  // xdotool commands, with the request up
};

const Closing kClosings[] = {
    {"cancel", {{"key", "Escape"}}},
    {"wrong password", {{"type", "nope"}, {"key", "Return"}, {"key", "Return"}}},
    {"help box, then cancel", {{"key", "F1"}, {"key", "Return"}, {"key", "Escape"}}},
};

class DialogFocusTest : public nightfog_test::DesktopSession,
                        public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    DesktopSession::SetUp();
    if (HasFatalFailure() || std::string(GetParam()).empty()) return;
    ASSERT_TRUE(StartWindowManager(GetParam())) << GetParam() << " did not come up";
    // A window of another program, where the window manager may put the keyboard when
    // a window of the saver goes.
    client_->CreateWindow(10, 10, 200, 100);
  }

  // The face of a dialog: more white than the scene ever shows.
  bool ShowsADialog() { return client_->CountPixels(client_->Root(), Whitish) > kDialogWhite; }

  // The saver is up and takes input: it has drawn and holds the keyboard. White on the
  // screen alone is no sign here: the window manager's frame round the other window
  // shows some before the saver has even started, and a key sent then goes to that
  // window.
  void AwaitTheSaver() {
    ExpectDrawingWithinASecond();
    ASSERT_TRUE(WaitUntil([&] { return !client_->CanGrabKeyboard(); }, kShows))
        << "the saver never took the keyboard\n" << Output();
  }
};

TEST_P(DialogFocusTest, TheNextKeyAsksAgainAfterADialogEnds) {
  std::ofstream(windir_ + "/control.ini") << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n"
                                          << "[" << nightfog_test::kPasswordSection << "]\r\n"
                                          << nightfog_test::kPasswordKey << "=9j/l>{\r\n";
  Start({"/s"});
  AwaitTheSaver();
  for (const Closing& closing : kClosings) {
    ASSERT_TRUE(Xdotool({"key", "a"}));
    ASSERT_TRUE(WaitUntil([&] { return ShowsADialog(); }, kShows))
        << closing.name << ": no request\n" << Output();
    for (const std::vector<std::string>& command : closing.keys) {
      ASSERT_TRUE(Xdotool(command));
      std::this_thread::sleep_for(200ms);
    }
    ASSERT_TRUE(WaitUntil([&] { return !ShowsADialog(); }, kShows))
        << closing.name << ": the dialog stays\n" << Output();
  }
  ASSERT_TRUE(Xdotool({"key", "a"}));
  EXPECT_TRUE(WaitUntil([&] { return ShowsADialog(); }, kShows))
      << "no request after the last dialog\n" << Output();
  EXPECT_TRUE(program_->Running()) << Output();
}

// A window another program maps over the running saver goes under it; a window manager
// that gives such a window the keyboard must not take it from the saver, which covers
// the whole desktop.
TEST_P(DialogFocusTest, AKeyAsksAfterAWindowIsMappedOverTheSaver) {
  std::ofstream(windir_ + "/control.ini") << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n";
  Start({"/s"});
  AwaitTheSaver();
  client_->CreateWindow(40, 40, 200, 100);
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(Xdotool({"key", "a"}));
  EXPECT_TRUE(WaitUntil([&] { return ShowsADialog(); }, kShows))
      << "no request after a window was mapped over the saver\n" << Output();
  EXPECT_TRUE(program_->Running()) << Output();
}

// The key or click that wakes the saver opens the request and types nothing into it:
// the right password then ends the saver.
TEST_P(DialogFocusTest, TheRightPasswordEndsTheSaverWhateverWokeIt) {
  const std::vector<std::string> kWakings[] = {{"key", "a"}, {"key", "space"}, {"click", "1"}};
  for (const std::vector<std::string>& waking : kWakings) {
    SCOPED_TRACE(waking[0] + " " + waking[1]);
    std::ofstream(windir_ + "/control.ini") << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n"
                                            << "[" << nightfog_test::kPasswordSection << "]\r\n"
                                            << nightfog_test::kPasswordKey << "=9j/l>{\r\n";
    Start({"/s"});
    AwaitTheSaver();
    ASSERT_TRUE(Xdotool(waking));
    ASSERT_TRUE(WaitUntil([&] { return ShowsADialog(); }, kShows)) << "no request\n" << Output();
    ASSERT_TRUE(Xdotool({"type", "secret"}));
    ASSERT_TRUE(Xdotool({"key", "Return"}));
    ExpectExitStatus(0);
    ASSERT_TRUE(WaitUntil([&] { return !ShowsADialog(); }, kShows)) << Output();
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DialogFocusTest, ::testing::Values("", "openbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? info.param : "bare");
                         });

}  // namespace
