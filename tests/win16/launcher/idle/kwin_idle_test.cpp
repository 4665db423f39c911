// nightfog --idle on KWin (Wayland, a virtual output of its own): ext-idle-notify-v1 gives
// the idle time, and a video player's idle-inhibit (mpv --vo=wlshm) holds it off, the
// compositor counting again from the end of the hold. KWin runs from a copy of
// kwin_wayland, which leaves behind the file capability that makes its exec fail here.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/idle_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ReadFile;
using nightfog_test::ChildrenOf;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

constexpr int kTimeoutSeconds = 3;
constexpr int kVideoSeconds = 120;  // longer than the test, which ends the player
constexpr auto kSaverLimit = 8s;

class KWinIdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-kwin-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder_ = pattern;
    for (const char* sub : {"/run", "/home", "/windows"}) std::filesystem::create_directories(folder_ + sub);
    ASSERT_EQ(::chmod((folder_ + "/run").c_str(), 0700), 0);
    {
      std::ofstream ini(folder_ + "/windows/win.ini");
      ini << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=" << kTimeoutSeconds << "\n";
    }
    std::string kwin = folder_ + "/kwin_wayland";
    std::filesystem::copy_file("/usr/bin/kwin_wayland", kwin);
    kwin_ = ChildProcess::Start({kwin, "--virtual", "--no-lockscreen"},
                                {"XDG_RUNTIME_DIR=" + folder_ + "/run", "HOME=" + folder_ + "/home",
                                 "WAYLAND_DISPLAY=", "DISPLAY=",
                                 "QT_PLUGIN_PATH=/usr/lib/x86_64-linux-gnu/qt5/plugins", "QT_QPA_PLATFORM=wayland",
                                 "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ + "/no-bus"},
                                folder_ + "/kwin.txt");
    ASSERT_TRUE(kwin_);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder_ + "/run/wayland-0"); }, 30s))
        << ReadFile(folder_ + "/kwin.txt");
  }

  void TearDown() override {
    watcher_.reset();
    kwin_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<std::string> Environment() const {
    return {"XDG_RUNTIME_DIR=" + folder_ + "/run", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=",
            "HOME=" + folder_ + "/home", "NIGHTFOG_WINDIR=" + folder_ + "/windows",
            // No session bus: the compositor's own protocols alone.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ + "/no-bus"};
  }

  void StartWatcher() {
    watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, Environment(), folder_ + "/output.txt");
    ASSERT_TRUE(watcher_);
  }
  bool SaverRuns() { return !ChildrenOf(watcher_->Pid()).empty(); }
  std::string Output() { return ReadFile(folder_ + "/output.txt"); }

  std::string folder_;
  std::unique_ptr<ChildProcess> kwin_;
  std::unique_ptr<ChildProcess> watcher_;
};

// The compositor counts from the watch: none before the timeout, one after it.
TEST_F(KWinIdleTest, SaverComesAfterTheTimeout) {
  StartWatcher();
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, 2s)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

TEST_F(KWinIdleTest, MpvPlayingAVideoHoldsTheSaverOffUntilItEnds) {
  std::string video = folder_ + "/video.mkv";
  auto encoder = ChildProcess::Start({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                                      "testsrc=size=160x120:rate=10:duration=" + std::to_string(kVideoSeconds),
                                      "-c:v", "mpeg4", video});
  ASSERT_TRUE(encoder && encoder->WaitExit(30s) && encoder->ExitStatus() == 0);
  std::string log = folder_ + "/mpv.log";
  auto player = ChildProcess::Start({"mpv", "--no-config", "--vo=wlshm", "--ao=null", "--log-file=" + log, "-v", video},
                                    Environment(), folder_ + "/mpv.txt");
  ASSERT_TRUE(player);
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(log).find("Enabling idle inhibitor") != std::string::npos; }, 15s))
      << ReadFile(folder_ + "/mpv.txt");
  StartWatcher();
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, std::chrono::seconds(kTimeoutSeconds) + 1500ms)) << Output();
  // Ended by the test once the hold has lasted: a slow start must not bring the video's
  // own end into the held window.
  player->Signal(SIGTERM);
  ASSERT_TRUE(player->WaitExit(10s));
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, 1200ms)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

}  // namespace
