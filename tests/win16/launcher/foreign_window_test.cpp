// In hack mode, the window nightfog draws into is another client's: nightfog repaints
// what a window covering it left behind (the window has no background, as the daemon's
// and its settings tool's have none), and follows its size from the server's events,
// asking the server nothing while it runs, so that a frame never waits for a reply; the
// run ends when the window goes away.
#include <sstream>
#include <thread>

#include "tests/support/desktop_session.h"
#include "tests/support/request_recorder.h"

namespace {

using nightfog_test::AsksForGeometry;
using nightfog_test::Rgb;
using nightfog_test::WaitsForReply;
using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using nightfog_test::WindowIdArgument;
using namespace std::chrono_literals;

constexpr auto kSettle = 500ms;   // what the program asks while it starts is not counted
constexpr auto kRecorded = 2s;    // 40 frames at the default interval

std::string Describe(const std::map<int, int>& counts) {
  std::ostringstream text;
  text << "requests by opcode:";
  for (auto [opcode, count] : counts) text << " " << opcode << ":" << count;
  return text.str();
}

class ForeignWindowTest : public nightfog_test::DesktopSession {
 protected:
  // The program drawing into a window of the test's.
  void StartInWindow() {
    window_ = client_->CreateWindowWithoutBackground(20, 30, 320, 200);
    Start({"--window-id", WindowIdArgument(window_)});
    ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(window_, Whitish) > 0; }, 2s))
        << Output();
  }

  // The core requests the program sent once it ran.
  std::map<int, int> RunAndRecord() {
    StartInWindow();
    std::this_thread::sleep_for(kSettle);
    std::string error;
    std::map<int, int> counts = nightfog_test::RecordCoreRequests(display_, kRecorded, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_FALSE(counts.empty()) << "nothing recorded: the program drew nothing";
    return counts;
  }

  bool DrawsBelow(int row) {
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels = client_->Capture(window_, &w, &h);
    for (size_t i = static_cast<size_t>(row) * w; i < pixels.size(); ++i) {
      if (pixels[i].IsWhitish()) return true;
    }
    return false;
  }

  unsigned long window_ = 0;
};

TEST_F(ForeignWindowTest, WhatCoveredTheWindowIsRepaintedAway) {
  ASSERT_NO_FATAL_FAILURE(StartInWindow());
  ExpectRepaintedAfterCovering(window_);
}

TEST_F(ForeignWindowTest, FollowsAResizeWithoutAskingForTheSize) {
  std::map<int, int> counts = RunAndRecord();
  int queries = 0;
  for (auto [opcode, count] : counts) queries += AsksForGeometry(opcode) ? count : 0;
  EXPECT_EQ(queries, 0) << Describe(counts);

  // The scene is centred in the window: after the resize it reaches below the old height.
  client_->ResizeWindow(window_, 600, 440);
  EXPECT_TRUE(WaitUntil([&] { return DrawsBelow(200); }, 3s)) << Output();
}

TEST_F(ForeignWindowTest, TheRunEndsWhenTheWindowGoesAway) {
  ASSERT_NO_FATAL_FAILURE(StartInWindow());
  client_->DestroyWindow(window_);
  ExpectExitStatus(0);
}

// A window that is not there (gone before the hack started) is named as X tools name
// it, and the run is refused.
TEST_F(ForeignWindowTest, AWindowThatIsNotThereIsRefusedByItsId) {
  unsigned long gone = client_->CreateWindow(0, 0, 20, 20);
  client_->DestroyWindow(gone);
  Start({"--window-id", WindowIdArgument(gone)});
  ExpectExitStatus(2);
  EXPECT_NE(Output().find("cannot open X11 window " + WindowIdArgument(gone) + ": there is no such window"),
            std::string::npos)
      << Output();
}

TEST_F(ForeignWindowTest, SendsNoRequestThatWaitsForAReplyFrameByFrame) {
  std::map<int, int> counts = RunAndRecord();
  int roundTrips = 0;
  for (auto [opcode, count] : counts) roundTrips += WaitsForReply(opcode) ? count : 0;
  EXPECT_LE(roundTrips, 1) << Describe(counts);
}

}  // namespace
