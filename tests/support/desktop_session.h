// The fixture of the tests that run the nightfog program on a real X server of their
// own: the server, the test's connection to it, the program with a Windows directory
// of its own, and what it printed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_session.h"

namespace nightfog_test {

using namespace std::chrono_literals;

// "0x..." as the program's --window-id takes it.
inline std::string WindowIdArgument(unsigned long window) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", window);
  return hex;
}

class DesktopSession : public ::testing::Test {
 protected:
  static constexpr int kScreenWidth = 640;
  static constexpr int kScreenHeight = 480;

  void SetUp() override {
    std::string error;
    server_ = XServer::Start(kScreenWidth, kScreenHeight, &error);
    ASSERT_TRUE(server_) << error;
    Connect(server_->Name());
  }

  // The display the program and the test's client use (a nested server's, say).
  void Connect(const std::string& display) {
    display_ = display;
    client_ = std::make_unique<XClient>(display_);
    ASSERT_TRUE(client_->Connected()) << display_;
    std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    windir_ = pattern;
  }

  void TearDown() override {
    program_.reset();
    manager_.reset();
    client_.reset();
    nested_.reset();
    server_.reset();
    std::error_code ignored;
    if (!windir_.empty()) std::filesystem::remove_all(windir_, ignored);
  }

  void Start(std::vector<std::string> args) {
    args.insert(args.begin(), NIGHTFOG_BINARY);
    program_ = ChildProcess::Start(args, {"DISPLAY=" + display_, "NIGHTFOG_WINDIR=" + windir_},
                                   windir_ + "/output.txt");
    ASSERT_TRUE(program_);
  }

  // A window manager (openbox, say) on the test's display, once it answers as one; its
  // output goes to manager.txt.
  bool StartWindowManager(const std::string& program) {
    manager_ = ChildProcess::Start({program}, {"DISPLAY=" + display_, "HOME=" + windir_},
                                   windir_ + "/manager.txt");
    if (!manager_ || !WaitUntil([&] { return RunCommand({"wmctrl", "-m"}, display_, 1s); }, 5s)) {
      return false;
    }
    // It answers before it manages windows, and a window mapped before then stays
    // unmapped: ready once it has made a window of the test's the active one.
    unsigned long probe = client_->CreateWindow(0, 0, 20, 20);
    bool managing = WaitUntil([&] {
      Xdotool({"windowactivate", std::to_string(probe)});
      return client_->ActiveWindow() == probe;
    }, 5s);
    client_->DestroyWindow(probe);
    return managing;
  }

  bool Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, display_);
  }

  bool RootShowsWhite() { return client_->CountPixels(client_->Root(), Whitish) > 0; }

  // The saver has started and drawn: white pixels on the screen.
  void ExpectDrawingWithinASecond() {
    EXPECT_TRUE(WaitUntil([&] { return RootShowsWhite(); }, 1s)) << Output();
  }

  // The sign that input sent before the call has been handled: the window (the root when
  // 0) shows `frames` new pictures. A program that draws them after the input had reached
  // it has been through its event wait in between; the first may have been on its way.
  bool AwaitNewFrames(int frames = 3, unsigned long window = 0,
                      std::chrono::milliseconds timeout = 5s) {
    return AwaitNewPictures(*client_, window ? window : client_->Root(), frames, timeout);
  }

  void ExpectExitStatus(int status, std::chrono::milliseconds within = 2s) {
    ASSERT_TRUE(program_->WaitExit(within)) << "still running\n" << Output();
    EXPECT_EQ(program_->ExitStatus(), status) << Output();
  }

  // Covers the middle of the window for a while with a window of a colour that nightfog
  // never draws, and expects no pixel of it left on the screen soon after it went away.
  void ExpectRepaintedAfterCovering(unsigned long window) {
    constexpr unsigned long kCoverRgb = 0x21C35A;
    constexpr auto kCoveredFor = 1500ms;
    constexpr auto kRepaintLimit = 4s;
    auto coverColoured = [](const Rgb& p) {
      return static_cast<unsigned long>((p.r << 16) | (p.g << 8) | p.b) == kCoverRgb;
    };
    Area shown = client_->WindowArea(window);
    auto leftOver = [&] { return client_->CountPixels(client_->Root(), shown, coverColoured); };
    Area middle{shown.x + shown.width / 4, shown.y + shown.height / 4, shown.width / 2,
                shown.height / 2};
    unsigned long cover = client_->CreateCoveringWindow(middle, kCoverRgb);
    ASSERT_TRUE(WaitUntil([&] { return leftOver() > 0; }, 1s));
    std::this_thread::sleep_for(kCoveredFor);
    client_->DestroyWindow(cover);
    EXPECT_TRUE(WaitUntil([&] { return leftOver() == 0; }, kRepaintLimit))
        << leftOver() << " pixels of the covering window are left\n" << Output();
    EXPECT_TRUE(program_->Running()) << Output();
  }

  std::string Output() {
    std::ifstream in(windir_ + "/output.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<XServer> nested_;  // a server shown inside server_, where a test needs one
  std::string display_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<ChildProcess> program_;
  std::unique_ptr<ChildProcess> manager_;  // the window manager, where a test starts one
  std::string windir_;
};

}  // namespace nightfog_test
