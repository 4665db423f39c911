// The fixture of the idle timer's tests on X11: a folder of the test's own (the Windows
// directory, XDG_RUNTIME_DIR, TMPDIR, the session bus's socket), an Xvfb, a session bus
// of its own, and the watcher (nightfog --idle) with the saver it runs.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/session_bus.h"
#include "tests/support/session_bus_client.h"
#include "tests/support/x_session.h"

namespace nightfog_test {

using namespace std::chrono_literals;

// The processes whose parent is pid.
inline std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // A process may end while it is read: read(2), which fails quietly then.
    int fd = ::open((entry.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char text[512];
    ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0) continue;
    std::string stat(text, static_cast<size_t>(length));
    // pid (comm) state ppid ...: comm may hold blanks, so read after its last ')'.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent &&
        state != 'Z') {
      children.push_back(std::stoi(name));
    }
  }
  return children;
}

class IdleSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-idle-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder_ = pattern;
    for (const char* sub : {"/run", "/tmp", "/windows"}) {
      ASSERT_EQ(::mkdir((folder_ + sub).c_str(), 0700), 0);
    }
    std::string error;
    server_ = XServer::Start(kWidth, kHeight, &error);
    ASSERT_TRUE(server_) << error;
    client_ = std::make_unique<XClient>(server_->Name());
    busAddress_ = "unix:path=" + folder_ + "/bus";  // where SessionBus puts it
    bus_ = SessionBus::Start(folder_, Environment());
    ASSERT_TRUE(bus_) << "no session bus";
    ASSERT_EQ(bus_->Address(), busAddress_);
  }

  void TearDown() override {
    watcher_.reset();
    bus_.reset();
    client_.reset();
    server_.reset();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + (server_ ? server_->Name() : std::string()),
            "WAYLAND_DISPLAY=",
            "NIGHTFOG_WINDIR=" + Windows(),
            "DBUS_SESSION_BUS_ADDRESS=" + busAddress_,
            "XDG_RUNTIME_DIR=" + folder_ + "/run",
            "TMPDIR=" + folder_ + "/tmp"};
  }

  std::string Windows() const { return folder_ + "/windows"; }

  // Replaces win.ini, as an editor or the desktop settings do.
  void WriteWinIni(const std::string& contents) {
    std::string part = Windows() + "/win.ini.part";
    {
      std::ofstream out(part);
      out << contents;
    }
    std::filesystem::rename(part, Windows() + "/win.ini");
  }

  void WriteSettings(int active, int timeoutSeconds) {
    WriteWinIni("[windows]\nScreenSaveActive=" + std::to_string(active) +
                "\nScreenSaveTimeOut=" + std::to_string(timeoutSeconds) + "\n");
  }

  void StartWatcher() {
    watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, Environment(), folder_ + "/output.txt");
    ASSERT_TRUE(watcher_);
  }

  std::vector<pid_t> Savers() { return ChildrenOf(watcher_->Pid()); }
  bool SaverRuns() { return !Savers().empty(); }

  // The desktop had input just now: the idle time starts from 0.
  void Touch() { ASSERT_TRUE(RunCommand({"xdotool", "mousemove_relative", "--", "1", "1"}, server_->Name())); }
  bool PressKey() { return RunCommand({"xdotool", "key", "a"}, server_->Name()); }

  // No saver runs at any look during that time.
  bool NoSaverFor(std::chrono::milliseconds time) {
    return !WaitUntil([&] { return SaverRuns(); }, time);
  }

  bool SaverDrew() { return client_->CountPixels(client_->Root(), Whitish) > 0; }

  std::string Output() {
    std::ifstream in(folder_ + "/output.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  std::string folder_;
  std::string busAddress_;
  std::unique_ptr<XServer> server_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<SessionBus> bus_;
  std::unique_ptr<ChildProcess> watcher_;
};

}  // namespace nightfog_test
