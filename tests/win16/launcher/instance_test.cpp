// One instance per desktop: a second full-screen saver on the same X server and
// Windows directory ends at once, as Windows ran one saver for its screen; a daemon's
// hacks (one a monitor), previews in windows and a saver on another server each draw,
// whatever else runs beside them.
#include <functional>

#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using nightfog_test::WindowIdArgument;
using nightfog_test::XClient;
using nightfog_test::XServer;
using namespace std::chrono_literals;

class InstanceTest : public nightfog_test::DesktopSession {
 protected:
  // Another run beside the test's program, with the same Windows directory.
  std::unique_ptr<ChildProcess> StartBeside(std::vector<std::string> args,
                                            const std::string& display, const std::string& tag) {
    args.insert(args.begin(), NIGHTFOG_BINARY);
    return ChildProcess::Start(args, {"DISPLAY=" + display, "NIGHTFOG_WINDIR=" + windir_},
                               windir_ + "/" + tag + ".txt");
  }

  // A run that draws into a window of the test's, and keeps running.
  void ExpectHackDrawsInto(unsigned long window, const std::string& tag) {
    auto hack = StartBeside({"--window-id", WindowIdArgument(window)}, display_, tag);
    ASSERT_TRUE(hack);
    EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(window, Whitish) > 0; }, 3s)) << tag;
    hacks_.push_back({std::move(hack), [this, window] { return AwaitNewFrames(3, window); }});
  }

  // Every run is past its start, where one that meets a previous instance ends, and runs.
  void ExpectStillRunning() {
    for (size_t i = 0; i < hacks_.size(); ++i) {
      EXPECT_TRUE(hacks_[i].goesOn()) << "run " << i << " shows no sign of going on";
      EXPECT_TRUE(hacks_[i].process->Running()) << "run " << i << " ended";
    }
  }

  // The windows of that server's clients, mapped and top-level.
  static size_t MappedWindows(XClient& client) { return client.MappedTopLevelWindows().size(); }

  struct Run {
    std::unique_ptr<ChildProcess> process;
    // The sign that it went past its start: new frames in its window, or a window at all
    // where the saver covers it (a run that meets a previous instance makes none).
    std::function<bool()> goesOn;
  };
  std::vector<Run> hacks_;
};

TEST_F(InstanceTest, TwoHackRunsDrawIntoTwoWindowsOfOneServer) {
  unsigned long left = client_->CreateWindowWithoutBackground(0, 0, 300, 200);
  unsigned long right = client_->CreateWindowWithoutBackground(320, 0, 300, 200);
  ExpectHackDrawsInto(left, "left");
  ExpectHackDrawsInto(right, "right");
  ExpectStillRunning();
}

TEST_F(InstanceTest, AnOpenDialogStopsNoPreviewAndNoHack) {
  Start({"/c"});
  ASSERT_TRUE(WaitUntil([&] { return !client_->MappedTopLevelWindows().empty(); }, 3s)) << Output();
  unsigned long window = client_->CreateWindowWithoutBackground(0, 280, 300, 200);
  ExpectHackDrawsInto(window, "hack");
  auto preview = StartBeside({"-window", "-geometry", "200x150+400+300"}, display_, "preview");
  ASSERT_TRUE(preview);
  unsigned long shown = client_->AwaitWindow("nightfog", 3s);
  ASSERT_NE(shown, 0u);
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(shown, Whitish) > 0; }, 3s));
  hacks_.push_back({std::move(preview), [this, shown] { return AwaitNewFrames(3, shown); }});
  ExpectStillRunning();
}

TEST_F(InstanceTest, ASecondFullScreenSaverEndsOnlyOnTheSameServer) {
  Start({"/s"});
  ExpectDrawingWithinASecond();
  // The same server by another spelling of its name.
  auto second = StartBeside({"/s"}, display_ + ".0", "second");
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->WaitExit(3s)) << "a second saver on the same desktop still runs";
  EXPECT_EQ(second->ExitStatus(), 0);

  // A preview beside the saver is a screen of its own.
  const size_t windows = MappedWindows(*client_);
  auto preview = StartBeside({"-window"}, display_, "preview");
  ASSERT_TRUE(preview);
  hacks_.push_back({std::move(preview), [this, windows] {
                      return WaitUntil([&] { return MappedWindows(*client_) > windows; }, 3s);
                    }});

  std::string error;
  std::unique_ptr<XServer> other = XServer::Start(320, 240, &error);
  ASSERT_TRUE(other) << error;
  XClient otherClient(other->Name());
  ASSERT_TRUE(otherClient.Connected());
  auto elsewhere = StartBeside({"/s"}, other->Name(), "elsewhere");
  ASSERT_TRUE(elsewhere);
  EXPECT_TRUE(WaitUntil([&] { return otherClient.CountPixels(otherClient.Root(), Whitish) > 0; }, 3s))
      << "the saver on another server does not draw";
  hacks_.push_back({std::move(elsewhere), [&otherClient] {
                      return nightfog_test::AwaitNewPictures(otherClient, otherClient.Root(), 3, 5s);
                    }});
  ExpectStillRunning();
  hacks_.clear();
}

}  // namespace
