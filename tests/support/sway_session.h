// A Wayland compositor of the test's own that offers an idle protocol: sway with its
// headless back end and no input devices (a virtual keyboard, wtype, types). sway refuses
// to run as root: as root it runs as nobody, in a runtime folder under /tmp that nobody
// can reach (a private TMPDIR may not be); otherwise as the test's user.
#pragma once

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace nightfog_test {

class SwaySession {
 public:
  // One headless output of 640x480; sway's output in logFile. Null, with the reason in
  // *error, when sway does not come up.
  static std::unique_ptr<SwaySession> Start(const std::string& logFile, std::string* error) {
    std::unique_ptr<SwaySession> session(new SwaySession);
    bool root = ::geteuid() == 0;
    std::string base = root ? "/tmp" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/nightfog-sway-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      *error = "cannot make a runtime folder in " + base;
      return nullptr;
    }
    session->runtime_ = pattern;
    std::vector<std::string> argv;
    if (root) {
      const passwd* user = ::getpwnam("nobody");
      if (user == nullptr || ::chown(pattern.c_str(), user->pw_uid, user->pw_gid) != 0) {
        *error = "no user nobody to run sway as";
        return nullptr;
      }
      argv = {"setpriv", "--reuid=" + std::to_string(user->pw_uid),
              "--regid=" + std::to_string(user->pw_gid), "--clear-groups", "--"};
    }
    // No Xwayland: it would take X display numbers in the machine's /tmp, whose locks a
    // session ended at the test's end leaves behind.
    std::ofstream(pattern + "/config") << "output HEADLESS-1 resolution 640x480\nxwayland disable\n";
    ::chmod((pattern + "/config").c_str(), 0644);
    argv.insert(argv.end(), {"sway", "-c", pattern + "/config"});
    session->sway_ = ChildProcess::Start(argv,
                                         {"XDG_RUNTIME_DIR=" + pattern, "WLR_BACKENDS=headless",
                                          "WLR_LIBINPUT_NO_DEVICES=1", "WAYLAND_DISPLAY=", "DISPLAY="},
                                         logFile);
    if (!session->sway_ ||
        !WaitUntil([&] { return !session->Socket().empty(); }, std::chrono::seconds(10))) {
      *error = "sway did not come up: " + ReadFile(logFile);
      return nullptr;
    }
    return session;
  }

  ~SwaySession() {
    sway_.reset();
    std::error_code ignored;
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
  }

  // The environment a Wayland client of this compositor runs with.
  std::vector<std::string> ClientEnvironment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + Socket(), "DISPLAY="};
  }

  // The compositor's socket, once it listens.
  std::string Socket() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(runtime_, error)) {
      std::string name = entry.path().filename().string();
      if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) return name;
    }
    return "";
  }

 private:
  SwaySession() = default;

  std::string runtime_;
  std::unique_ptr<ChildProcess> sway_;
};

}  // namespace nightfog_test
