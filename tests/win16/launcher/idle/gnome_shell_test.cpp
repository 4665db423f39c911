// nightfog --idle on gnome-shell 43 headless (Wayland, a virtual monitor), run as an
// unprivileged user with a session bus of its own and a stand-in for the system bus,
// gnome-session's session manager (built-in, no components) and gsd-screensaver-proxy,
// which owns org.freedesktop.ScreenSaver and passes each Inhibit on to the session
// manager. ffplay playing a video on Wayland holds the saver off there; when it ends,
// the saver comes a full timeout later. mutter offers no idle-inhibit of its own that
// the watcher could follow: the session manager's inhibitors are the only way.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/idle_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ReadFile;
using nightfog_test::ChildrenOf;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

constexpr char kUnprivilegedUser[] = "nobody";
constexpr int kTimeoutSeconds = 3;
// Longer than the test: the player is ended once the hold has been seen to last, so that
// a slow start of the session cannot bring the video's own end into that window.
constexpr int kVideoSeconds = 120;
constexpr auto kStartLimit = 40s;
constexpr auto kSaverLimit = 8s;

class GnomeShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As root, everything runs as nobody in a folder of nobody's (a private TMPDIR may
    // not be reachable); otherwise as the test's user.
    bool root = ::geteuid() == 0;
    std::string pattern = (root ? std::string("/tmp") : std::filesystem::temp_directory_path().string()) +
                          "/nightfog-gnome-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder_ = pattern;
    for (const char* sub : {"/run", "/home", "/windows", "/config", "/data/gnome-session/sessions"}) {
      std::filesystem::create_directories(folder_ + sub);
    }
    {
      std::ofstream session(folder_ + "/data/gnome-session/sessions/nightfog-test.session");
      session << "[GNOME Session]\nName=nightfog test\nRequiredComponents=\n";
      std::ofstream ini(folder_ + "/windows/win.ini");
      ini << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=" << kTimeoutSeconds << "\n";
    }
    ASSERT_EQ(::chmod((folder_ + "/run").c_str(), 0700), 0);
    if (root) {
      const passwd* user = ::getpwnam(kUnprivilegedUser);
      ASSERT_NE(user, nullptr);
      for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), user->pw_uid, user->pw_gid), 0);
      }
      ASSERT_EQ(::chown(folder_.c_str(), user->pw_uid, user->pw_gid), 0);
      as_ = {"setpriv", "--reuid=" + std::to_string(user->pw_uid), "--regid=" + std::to_string(user->pw_gid),
             "--clear-groups", "--"};
    }
    auto reach = ChildProcess::Start(As({"test", "-x", NIGHTFOG_BINARY}), Environment());
    ASSERT_TRUE(reach && reach->WaitExit(5s) && reach->ExitStatus() == 0)
        << kUnprivilegedUser << " cannot run " << NIGHTFOG_BINARY << ": the build must be reachable by that user";
    std::string video = folder_ + "/video.mkv";
    auto encoder = ChildProcess::Start(As({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                                           "testsrc=size=160x120:rate=10:duration=" + std::to_string(kVideoSeconds),
                                           "-c:v", "mpeg4", video}),
                                       Environment());
    ASSERT_TRUE(encoder && encoder->WaitExit(30s) && encoder->ExitStatus() == 0);

    for (const char* bus : {"bus", "system_bus"}) {
      processes_.push_back(ChildProcess::Start(
          As({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + folder_ + "/run/" + bus}),
          Environment(), folder_ + "/" + bus + ".txt"));
      ASSERT_TRUE(processes_.back());
    }
    ASSERT_TRUE(WaitUntil([&] { return Call({"org.freedesktop.DBus.GetId"}, "org.freedesktop.DBus").has_value(); },
                          10s));
    // No Xwayland: it would take X display numbers in the machine's /tmp, whose locks a
    // session ended at the test's end leaves behind.
    processes_.push_back(ChildProcess::Start(
        As({"gnome-shell", "--wayland", "--no-x11", "--headless", "--virtual-monitor", "1280x720"}), Environment(),
        folder_ + "/shell.txt"));
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder_ + "/run/wayland-0"); }, kStartLimit))
        << ReadFile(folder_ + "/shell.txt");
    processes_.push_back(ChildProcess::Start(
        As({"/usr/libexec/gnome-session-binary", "--builtin", "--session=nightfog-test"}), Environment(),
        folder_ + "/session.txt"));
    processes_.push_back(
        ChildProcess::Start(As({"/usr/libexec/gsd-screensaver-proxy"}), Environment(), folder_ + "/proxy.txt"));
    ASSERT_TRUE(WaitUntil([&] { return HasOwner("org.freedesktop.ScreenSaver") && HasOwner("org.gnome.SessionManager") &&
                                       HasOwner("org.gnome.Mutter.IdleMonitor"); },
                          kStartLimit))
        << ReadFile(folder_ + "/session.txt") << ReadFile(folder_ + "/proxy.txt");
  }

  void TearDown() override {
    watcher_.reset();
    // What the session started (bus-activated services among them) carries its runtime
    // folder: each such process, by its id.
    for (int round = 0; round < 2; ++round) {
      for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) it->reset();
      for (pid_t pid : SessionProcesses()) ::kill(pid, SIGKILL);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<pid_t> SessionProcesses() {
    std::vector<pid_t> found;
    std::string marker = "XDG_RUNTIME_DIR=" + folder_ + "/run";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::string environment = ReadFile(entry.path() / "environ");
      for (size_t at = 0; at < environment.size();) {
        size_t end = environment.find('\0', at);
        if (environment.compare(at, (end == std::string::npos ? environment.size() : end) - at, marker) == 0) {
          found.push_back(std::stoi(name));
          break;
        }
        if (end == std::string::npos) break;
        at = end + 1;
      }
    }
    return found;
  }

  std::vector<std::string> As(std::vector<std::string> argv) const {
    argv.insert(argv.begin(), as_.begin(), as_.end());
    return argv;
  }

  std::vector<std::string> Environment() const {
    return {"HOME=" + folder_ + "/home", "XDG_RUNTIME_DIR=" + folder_ + "/run",
            "XDG_CONFIG_HOME=" + folder_ + "/home/.config",
            // No autostart of the desktop's daemons: the session is what the test starts.
            "XDG_CONFIG_DIRS=" + folder_ + "/config", "XDG_DATA_DIRS=" + folder_ + "/data:/usr/share",
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + folder_ + "/run/bus",
            "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + folder_ + "/run/system_bus", "WAYLAND_DISPLAY=wayland-0",
            "DISPLAY=", "NIGHTFOG_WINDIR=" + folder_ + "/windows", "TMPDIR=" + folder_ + "/run"};
  }

  // dbus-send's literal answer on the session bus; none when the call failed.
  std::optional<std::string> Call(const std::vector<std::string>& methodAndArguments,
                                  const std::string& destination, const std::string& path = "/org/freedesktop/DBus") {
    std::vector<std::string> argv = {"dbus-send", "--session", "--print-reply=literal", "--dest=" + destination, path};
    argv.insert(argv.end(), methodAndArguments.begin(), methodAndArguments.end());
    std::string file = folder_ + "/run/reply.txt";
    auto sender = ChildProcess::Start(As(argv), Environment(), file);
    if (!sender || !sender->WaitExit(5s) || sender->ExitStatus() != 0) return std::nullopt;
    return ReadFile(file);
  }

  bool HasOwner(const std::string& name) {
    std::optional<std::string> reply = Call({"org.freedesktop.DBus.NameHasOwner", "string:" + name}, "org.freedesktop.DBus");
    return reply && reply->find("true") != std::string::npos;
  }

  bool IdleInhibited() {
    std::optional<std::string> reply = Call({"org.gnome.SessionManager.IsInhibited", "uint32:8"},
                                            "org.gnome.SessionManager", "/org/gnome/SessionManager");
    return reply && reply->find("true") != std::string::npos;
  }

  bool SaverRuns() { return !ChildrenOf(watcher_->Pid()).empty(); }
  std::string Output() { return ReadFile(folder_ + "/output.txt"); }

  std::string folder_;
  std::vector<std::string> as_;
  std::vector<std::unique_ptr<ChildProcess>> processes_;
  std::unique_ptr<ChildProcess> watcher_;
};

TEST_F(GnomeShellTest, FfplayOnWaylandHoldsTheSaverOffThroughTheProxyUntilItEnds) {
  std::vector<std::string> environment = Environment();
  environment.push_back("SDL_VIDEODRIVER=wayland");
  auto player = ChildProcess::Start(As({"ffplay", "-autoexit", "-an", "-loglevel", "error", folder_ + "/video.mkv"}),
                                    environment, folder_ + "/ffplay.txt");
  ASSERT_TRUE(player);
  ASSERT_TRUE(WaitUntil([&] { return IdleInhibited(); }, 15s)) << ReadFile(folder_ + "/ffplay.txt");
  // The desktop has had no input since it started: without the hold, the saver would
  // come at once.
  watcher_ = ChildProcess::Start(As({NIGHTFOG_BINARY, "--idle"}), Environment(), folder_ + "/output.txt");
  ASSERT_TRUE(watcher_);
  ASSERT_TRUE(WaitUntil([&] { return Output().find("follows the session manager") != std::string::npos; }, 5s))
      << Output();
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, std::chrono::seconds(kTimeoutSeconds) + 1500ms)) << Output();
  player->Signal(SIGTERM);
  ASSERT_TRUE(player->WaitExit(10s));
  EXPECT_FALSE(WaitUntil([&] { return SaverRuns(); }, 1200ms)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

}  // namespace
