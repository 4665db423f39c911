// nightfog --idle on Wayland compositors of the test's own: sway headless (KDE's
// org_kde_kwin_idle, as wlroots offers it), run as an unprivileged user as sway asks,
// with input from a virtual keyboard (wtype); weston, which offers no idle protocol, and
// the same with GNOME's idle monitor on the session bus (played by the test).
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_idle_monitor.h"
#include "tests/support/idle_session.h"
#include "tests/support/session_bus.h"
#include "tests/support/sway_session.h"
#include "tests/support/weston_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ChildrenOf;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

constexpr int kTimeoutSeconds = 2;
constexpr auto kSaverLimit = 6s;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SwayIdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string windowsPattern = (std::filesystem::temp_directory_path() / "nightfog-idle-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(windowsPattern.data()));
    windows_ = windowsPattern;
    {
      std::ofstream ini(windows_ + "/win.ini");
      ini << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=" << kTimeoutSeconds << "\n";
    }
    std::string error;
    sway_ = nightfog_test::SwaySession::Start(windows_ + "/sway.txt", &error);
    ASSERT_TRUE(sway_) << error;
  }

  void TearDown() override {
    watcher_.reset();
    sway_.reset();
    std::error_code ignored;
    if (!windows_.empty()) std::filesystem::remove_all(windows_, ignored);
  }

  std::vector<std::string> Environment() {
    std::vector<std::string> environment = sway_->ClientEnvironment();
    environment.insert(environment.end(),
                       {"NIGHTFOG_WINDIR=" + windows_,
                        // No session bus: the watcher goes on without one.
                        "DBUS_SESSION_BUS_ADDRESS=unix:path=" + windows_ + "/no-bus"});
    return environment;
  }

  bool SaverRuns() { return !ChildrenOf(watcher_->Pid()).empty(); }

  // A key from a virtual keyboard that stays long enough for the saver to see it come.
  bool PressKey() {
    auto typing = ChildProcess::Start({"wtype", "-s", "1000", "-k", "a"}, Environment());
    return typing && typing->WaitExit(5s) && typing->ExitStatus() == 0;
  }

  std::string windows_;
  std::unique_ptr<nightfog_test::SwaySession> sway_;
  std::unique_ptr<ChildProcess> watcher_;
};

TEST_F(SwayIdleTest, SaverComesAfterTheTimeoutEndsOnAKeyAndComesAgain) {
  watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, Environment(), windows_ + "/output.txt");
  ASSERT_TRUE(watcher_);
  // The compositor counts from the watch: none before the timeout.
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, 1500ms)) << ReadAll(windows_ + "/output.txt");
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << ReadAll(windows_ + "/output.txt");
  ASSERT_TRUE(PressKey());
  EXPECT_TRUE(WaitUntil([&] { return !SaverRuns(); }, 3s)) << ReadAll(windows_ + "/output.txt");
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << ReadAll(windows_ + "/output.txt");
  watcher_->Signal(SIGTERM);
  ASSERT_TRUE(watcher_->WaitExit(6s));
  EXPECT_EQ(watcher_->TermSignal(), SIGTERM);
}

// mpv playing on sway holds the saver off with the compositor's idle-inhibit, which the
// idle protocol follows; when the video ends, the saver comes a full timeout later.
TEST_F(SwayIdleTest, MpvPlayingAVideoHoldsTheSaverOffUntilItEnds) {
  // A longer timeout than the fixture's: the player's end is seen a little after it lets go.
  constexpr int kLongerTimeout = 3;
  {
    std::ofstream ini(windows_ + "/win.ini");
    ini << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=" << kLongerTimeout << "\n";
  }
  std::string video = windows_ + "/video.mkv";
  auto encoder = ChildProcess::Start({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                                      "testsrc=size=160x120:rate=10:duration=120", "-c:v", "mpeg4", video});
  ASSERT_TRUE(encoder && encoder->WaitExit(20s) && encoder->ExitStatus() == 0);
  std::string log = windows_ + "/mpv.log";
  auto player = ChildProcess::Start({"mpv", "--no-config", "--vo=wlshm", "--ao=null", "--log-file=" + log, "-v", video},
                                    Environment(), windows_ + "/mpv.txt");
  ASSERT_TRUE(player);
  ASSERT_TRUE(WaitUntil([&] { return ReadAll(log).find("Enabling idle inhibitor") != std::string::npos; }, 15s))
      << ReadAll(windows_ + "/mpv.txt");
  watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, Environment(), windows_ + "/output.txt");
  ASSERT_TRUE(watcher_);
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, std::chrono::seconds(kLongerTimeout) + 1500ms))
      << ReadAll(windows_ + "/output.txt");
  // Ended by the test once the hold has lasted: a slow start must not bring the video's
  // own end into the held window.
  player->Signal(SIGTERM);
  ASSERT_TRUE(player->WaitExit(10s));
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, 1200ms)) << ReadAll(windows_ + "/output.txt");
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit + 1s)) << ReadAll(windows_ + "/output.txt");
}

// weston offers no idle protocol: a clear refusal, never a watcher that never fires.
TEST(WestonIdleTest, CompositorWithoutIdleProtocolIsRefusedWithStatus2) {
  std::string error;
  auto weston = nightfog_test::WestonSession::Start(&error);
  ASSERT_TRUE(weston) << error;
  std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-idle-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  std::vector<std::string> environment = weston->ClientEnvironment();
  environment.push_back("NIGHTFOG_WINDIR=" + pattern);
  environment.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + pattern + "/no-bus");
  auto watcher = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, environment, pattern + "/output.txt");
  ASSERT_TRUE(watcher);
  ASSERT_TRUE(watcher->WaitExit(5s));
  EXPECT_EQ(watcher->ExitStatus(), 2);
  std::string output = ReadAll(pattern + "/output.txt");
  EXPECT_NE(output.find("offers no idle time"), std::string::npos) << output;
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}

// GNOME's compositor offers no idle protocol either; its idle monitor on the session bus
// tells the idle time instead.
TEST(MutterIdleTest, IdleMonitorOnTheBusStartsTheSaverWhereTheCompositorOffersNone) {
  std::string error;
  auto weston = nightfog_test::WestonSession::Start(&error);
  ASSERT_TRUE(weston) << error;
  std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-idle-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(pattern.data()));
  auto bus = nightfog_test::SessionBus::Start(pattern);
  ASSERT_TRUE(bus);
  const std::string address = bus->Address();
  nightfog_test::FakeIdleMonitor monitor(address);
  ASSERT_TRUE(monitor.Ready());
  {
    std::ofstream ini(pattern + "/win.ini");
    ini << "[windows]\nScreenSaveTimeOut=" << kTimeoutSeconds << "\n";
  }
  std::vector<std::string> environment = weston->ClientEnvironment();
  environment.push_back("NIGHTFOG_WINDIR=" + pattern);
  environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
  auto watcher = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, environment, pattern + "/output.txt");
  ASSERT_TRUE(watcher);
  auto output = [&] { return ReadAll(pattern + "/output.txt"); };
  ASSERT_TRUE(WaitUntil([&] { return !monitor.IdleIntervals().empty(); }, 5s)) << output();
  EXPECT_EQ(monitor.IdleIntervals(), std::vector<uint64_t>{kTimeoutSeconds * 1000u});
  EXPECT_FALSE(WaitUntil([&] { return !ChildrenOf(watcher->Pid()).empty(); }, 1s)) << output();
  monitor.FireIdleWatches();
  EXPECT_TRUE(WaitUntil([&] { return !ChildrenOf(watcher->Pid()).empty(); }, 5s)) << output();
  // It waits for the input that ends the idle time.
  EXPECT_TRUE(WaitUntil([&] { return monitor.HasUserActiveWatch(); }, 3s)) << output();
  watcher->Signal(SIGTERM);
  ASSERT_TRUE(watcher->WaitExit(6s));
  EXPECT_EQ(watcher->TermSignal(), SIGTERM);
  watcher.reset();
  bus.reset();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}

}  // namespace
