// nightfog --idle on an Xvfb honours the X server's own screen saver switches, as the
// programs people run use them: XScreenSaverSuspend (SDL2 games and players), `xset s
// off` and xdg-screensaver on a generic desktop, mpv and ffplay playing a video. Each is
// seen to hold (the server's state or the program's own sign), the saver stays off past
// the timeout, and once the hold ends the saver comes a full timeout later, not at once.
// A start-up file's `xset s off` does not switch the watcher off, and the settings found
// are put back when it ends.
#include <signal.h>

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/idle_session.h"
// After the test's headers: Xlib's macros (None, Bool) would rename theirs.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ReadFile;
using nightfog_test::RunCommand;
using nightfog_test::SessionBusClient;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

// Long enough that a hold's end seen late (a script's own work after it, a player's exit
// after it lets go) still leaves a span of no saver to see.
constexpr int kTimeoutSeconds = 3;
constexpr auto kTimeout = std::chrono::seconds(kTimeoutSeconds);
// Less than the timeout after the hold ends: no saver yet.
constexpr auto kBeforeTheTimeout = 1200ms;
constexpr auto kSaverLimit = 6s;
constexpr auto kSignLimit = 10s;

class XSwitchesTest : public nightfog_test::IdleSession {
 protected:
  // The X server's screen saver timeout, as `xset q` shows it; -1 when unreadable.
  int ServerTimeout() {
    Display* display = XOpenDisplay(server_->Name().c_str());
    if (display == nullptr) return -1;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display, &timeout, &interval, &blanking, &exposures);
    XCloseDisplay(display);
    return timeout;
  }

  bool Run(const std::vector<std::string>& argv) {
    std::vector<std::string> environment = Environment();
    // A generic desktop, as xdg-screensaver finds one.
    environment.insert(environment.end(), {"XDG_CURRENT_DESKTOP=", "DESKTOP_SESSION=", "KDE_FULL_SESSION=",
                                           "GNOME_DESKTOP_SESSION_ID=", "HOME=" + folder_});
    auto child = ChildProcess::Start(argv, environment, folder_ + "/command.txt");
    return child && child->WaitExit(10s) && child->ExitStatus() == 0;
  }

  // The watcher runs and has set the server's saver to its timeout.
  void StartArmedWatcher() {
    WriteSettings(1, kTimeoutSeconds);
    StartWatcher();
    ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 5s)) << Output();
    ASSERT_TRUE(WaitUntil([&] { return ServerTimeout() == kTimeoutSeconds; }, 3s)) << Output();
  }

  // Held: no saver past the timeout. Then released: none for most of a timeout, then one.
  void ExpectHeldThenCountedAgain(const std::function<void()>& release) {
    Touch();
    EXPECT_TRUE(NoSaverFor(kTimeout + 1500ms)) << Output();
    auto released = std::chrono::steady_clock::now();
    release();
    auto left = kBeforeTheTimeout - std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - released);
    EXPECT_TRUE(NoSaverFor(std::max(left, 0ms))) << Output();
    EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  }

  static constexpr int kLongVideoSeconds = 120;  // longer than any test
  std::string Video(int seconds) {
    std::string video = folder_ + "/video.mkv";
    EXPECT_TRUE(Run({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                     "testsrc=size=160x120:rate=10:duration=" + std::to_string(seconds), "-c:v", "mpeg4", video}));
    return video;
  }
};

TEST_F(XSwitchesTest, ScreenSaverSuspendHoldsUntilTheProgramEnds) {
  StartArmedWatcher();
  std::string sign = folder_ + "/suspended";
  auto probe = ChildProcess::Start({SAVER_SUSPEND_PROBE, sign}, Environment());
  ASSERT_TRUE(probe);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(sign); }, kSignLimit));
  ExpectHeldThenCountedAgain([&] {
    probe->Signal(SIGTERM);
    ASSERT_TRUE(probe->WaitExit(3s));
  });
}

TEST_F(XSwitchesTest, XsetSOffHoldsUntilTheTimeoutIsSetAgain) {
  StartArmedWatcher();
  ASSERT_TRUE(Run({"xset", "s", "off"}));
  ASSERT_EQ(ServerTimeout(), 0);
  ExpectHeldThenCountedAgain([&] { ASSERT_TRUE(Run({"xset", "s", std::to_string(kTimeoutSeconds)})); });
}

TEST_F(XSwitchesTest, XdgScreensaverSuspendHoldsUntilResume) {
  StartArmedWatcher();
  unsigned long window = client_->CreateWindow(0, 0, 100, 100);
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  ASSERT_TRUE(Run({"xdg-screensaver", "suspend", id})) << Output();
  ASSERT_TRUE(WaitUntil([&] { return ServerTimeout() == 0; }, kSignLimit));
  ExpectHeldThenCountedAgain([&] {
    ASSERT_TRUE(Run({"xdg-screensaver", "resume", id}));
    ASSERT_EQ(ServerTimeout(), kTimeoutSeconds);
  });
}

// A video playing: held while it plays, and the saver a full timeout after the player
// ends (the test ends it once the hold has lasted, so that a slow start cannot bring the
// video's own end into the held window), not at once. mpv suspends the server's saver (and resets it every 10 s, too
// seldom for this timeout to matter); ffplay's SDL2 suspends it and calls Inhibit.
TEST_F(XSwitchesTest, MpvPlayingAVideoHoldsUntilItEnds) {
  std::string video = Video(kLongVideoSeconds);
  StartArmedWatcher();
  std::string log = folder_ + "/mpv.log";
  auto player = ChildProcess::Start({"mpv", "--no-config", "--vo=x11", "--ao=null", "--log-file=" + log, "-v", video},
                                    Environment(), folder_ + "/mpv.txt");
  ASSERT_TRUE(player);
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(log).find("Disabling screensaver") != std::string::npos; }, kSignLimit));
  ExpectHeldThenCountedAgain([&] {
    player->Signal(SIGTERM);
    ASSERT_TRUE(player->WaitExit(10s));
  });
}

TEST_F(XSwitchesTest, FfplayPlayingAVideoHoldsUntilItEnds) {
  std::string video = Video(kLongVideoSeconds);
  StartArmedWatcher();
  std::vector<std::string> environment = Environment();
  environment.push_back("SDL_VIDEODRIVER=x11");
  auto player = ChildProcess::Start({"ffplay", "-autoexit", "-an", "-loglevel", "error", "-window_title", "playing",
                                     video}, environment, folder_ + "/ffplay.txt");
  ASSERT_TRUE(player);
  // SDL holds the saver off as its video starts, before it maps a window.
  ASSERT_NE(client_->AwaitWindow("playing", kSignLimit), 0u);
  ExpectHeldThenCountedAgain([&] {
    player->Signal(SIGTERM);
    ASSERT_TRUE(player->WaitExit(10s));
  });
}

// A timeout of 0 in WIN.INI starts nothing and leaves the server's settings alone; a
// timeout written later counts (the watcher's own 0 is no hold of another program's).
TEST_F(XSwitchesTest, ZeroTimeoutLeavesTheServerAloneAndALaterTimeoutCounts) {
  WriteSettings(1, 0);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 5s)) << Output();
  int found = ServerTimeout();
  EXPECT_GT(found, 0);
  WriteSettings(1, kTimeoutSeconds);
  EXPECT_TRUE(WaitUntil([&] { return ServerTimeout() == kTimeoutSeconds; }, 3s)) << ServerTimeout();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kTimeout + kSaverLimit)) << Output();
}

// Another client has the server saver's window (only one may): the watcher says what it
// cannot honour then, and counts by the idle time alone.
TEST_F(XSwitchesTest, ServerSaverTakenByAnotherClientIsToldAndTheSaverStillComes) {
  Display* other = XOpenDisplay(server_->Name().c_str());
  ASSERT_NE(other, nullptr);
  int screen = DefaultScreen(other);
  XScreenSaverSetAttributes(other, RootWindow(other, screen), 0, 0, 10, 10, 0, CopyFromParent, InputOnly,
                            CopyFromParent, 0, nullptr);
  XSync(other, False);
  WriteSettings(1, kTimeoutSeconds);
  StartWatcher();
  Touch();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kTimeout + kSaverLimit)) << Output();
  EXPECT_NE(Output().find("the X server's screen saver is another program's"), std::string::npos) << Output();
  XCloseDisplay(other);
}

// A start-up file turned the server's own blanking off before the watcher came: the
// watcher's timeout counts all the same, the server blanks nothing over the saver (it
// draws), and the file's setting is back once the watcher ends.
TEST_F(XSwitchesTest, StartUpXsetSOffIsTakenOverAndPutBack) {
  ASSERT_TRUE(Run({"xset", "s", "off"}));
  ASSERT_EQ(ServerTimeout(), 0);
  StartArmedWatcher();
  Touch();
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverDrew(); }, kSaverLimit)) << Output();
  watcher_->Signal(SIGTERM);
  ASSERT_TRUE(watcher_->WaitExit(6s)) << Output();
  // The server reads what the watcher sent last in its own time.
  EXPECT_TRUE(WaitUntil([&] { return ServerTimeout() == 0; }, 2s)) << ServerTimeout();
}

}  // namespace
