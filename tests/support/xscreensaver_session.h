// The fixture of the tests that run nightfog as a hack of the real XScreenSaver daemon,
// on an Xvfb of their own, with a home whose programs list holds only nightfog.
#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/x_session.h"

namespace nightfog_test {

using namespace std::chrono_literals;

inline constexpr const char* kDaemon = "/usr/bin/xscreensaver";
inline constexpr const char* kCommand = "/usr/bin/xscreensaver-command";
inline constexpr const char* kSetpriv = "/usr/bin/setpriv";
// The daemon starts no hacks as root; tests that run as root run it as this user.
inline constexpr const char* kUnprivilegedUser = "nobody";

class XScreenSaverSession : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {kDaemon, kCommand}) {
      if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
    }
    if (geteuid() == 0) {
      const passwd* user = getpwnam(kUnprivilegedUser);
      if (!user || access(kSetpriv, X_OK) != 0) {
        GTEST_SKIP() << "running as root without user " << kUnprivilegedUser
                     << " or setpriv: the daemon would refuse to start hacks";
      }
      asUser_ = {kSetpriv, "--reuid=" + std::to_string(user->pw_uid),
                 "--regid=" + std::to_string(user->pw_gid), "--clear-groups"};
      uid_ = user->pw_uid;
      gid_ = user->pw_gid;
    }
    std::string error;
    server_ = XServer::Start(640, 480, &error);
    ASSERT_TRUE(server_) << error;
    client_ = std::make_unique<XClient>(server_->Name());
    ASSERT_TRUE(client_->Connected());
    MakeHome();
  }

  void TearDown() override {
    if (daemon_) {
      RunAsUser({kCommand, "-exit"});
      daemon_->WaitExit(3s);
      daemon_.reset();
    }
    client_.reset();
    server_.reset();
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }

  // A home of the daemon's own, whose programs list holds only nightfog. The program
  // and its display drivers are copied there, so that the unprivileged user can run it
  // wherever the build is.
  void MakeHome() {
    std::string pattern = (ReachableTemporaryFolder() / "nightfog-xss-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    home_ = pattern;
    hack_ = home_ + "/nightfog";
    std::filesystem::copy_file(NIGHTFOG_BINARY, hack_);
    std::vector<std::filesystem::path> copied{hack_};
    std::filesystem::path built = std::filesystem::path(NIGHTFOG_BINARY).parent_path();
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(built)) {
      if (entry.path().extension() != ".drv") continue;
      copied.push_back(std::filesystem::path(home_) / entry.path().filename());
      std::filesystem::copy_file(entry.path(), copied.back());
    }
    std::ofstream settings(home_ + "/.xscreensaver");
    settings << "timeout:\t1:00:00\n"
                "lock:\t\tFalse\n"
                "mode:\t\tone\n"
                "selected:\t0\n"
                "splash:\t\tFalse\n"
                "fade:\t\tFalse\n"
                "unfade:\t\tFalse\n"
                "programs:\t\"Nightfog\" "
             << hack_ << " --root \\n\n";
    settings.close();
    std::filesystem::permissions(home_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                               std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    if (geteuid() == 0) {
      copied.push_back(home_);
      copied.push_back(home_ + "/.xscreensaver");
      for (const std::filesystem::path& p : copied) {
        ASSERT_EQ(chown(p.c_str(), uid_, gid_), 0);
      }
    }
  }

  void StartDaemon() {
    daemon_ = ChildProcess::Start(AsUser({kDaemon, "-no-splash", "-verbose"}), {},
                                  home_ + "/daemon.log");
    ASSERT_TRUE(daemon_);
    // The daemon answers once it is up.
    ASSERT_TRUE(WaitUntil([&] { return RunAsUser({kCommand, "-time"}); }, 10s)) << Log();
  }

  // The temporary folder when every user may pass through it to the daemon's home (which
  // runs as another user), else the system's shared one.
  static std::filesystem::path ReachableTemporaryFolder() {
    std::filesystem::path folder = std::filesystem::temp_directory_path();
    for (std::filesystem::path up = folder; !up.empty(); up = up.parent_path()) {
      struct stat info;
      if (::stat(up.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return "/tmp";
      if (up == up.root_path()) break;
    }
    return folder;
  }

  std::vector<std::string> AsUser(std::vector<std::string> command) const {
    std::vector<std::string> full = asUser_;
    // The test's own temporary and runtime folders may be private to the test's user.
    full.insert(full.end(), {"env", "-u", "XDG_RUNTIME_DIR", "HOME=" + home_, "TMPDIR=" + home_,
                             "DISPLAY=" + server_->Name()});
    full.insert(full.end(), command.begin(), command.end());
    return full;
  }

  // The sign that a hack still runs: that part of the screen shows new frames.
  bool AwaitNewPicturesIn(const Area& area, int frames) {
    return AwaitNewPictures(*client_, client_->Root(), area, frames, 5s);
  }

  bool RunAsUser(std::vector<std::string> command) {
    auto child = ChildProcess::Start(AsUser(std::move(command)), {}, "/dev/null");
    return child && child->WaitExit(10s) && child->ExitStatus() == 0;
  }

  std::string Log() {
    std::ifstream in(home_ + "/daemon.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::vector<std::string> asUser_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<ChildProcess> daemon_;
  std::string home_;
  std::string hack_;
};

}  // namespace nightfog_test
