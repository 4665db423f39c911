// A Wayland compositor of the test's own: weston with its X11 back end, nested in an
// Xvfb of its own (weston's headless back end has no input seat). The compositor's
// output is weston's X window at the top-left of the Xvfb screen, so that the test
// reads the output's pixels and sends input through the outer X server (xwd, xdotool).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/x_session.h"

namespace nightfog_test {

class WestonSession {
 public:
  static constexpr int kOutputWidth = 640;
  static constexpr int kOutputHeight = 480;

  // Null, with the reason in *error, when weston does not come up. Its outputs are
  // side by side on the outer screen, the first at the top-left.
  // layout: the outer server's keyboard layout (setxkbmap's), which weston takes when it
  // starts; empty for the server's own.
  static std::unique_ptr<WestonSession> Start(std::string* error, int outputs = 1,
                                              const std::string& layout = "");
  ~WestonSession();

  // The environment a Wayland client of this compositor runs with.
  std::vector<std::string> ClientEnvironment() const;
  // The outer X server, for xdotool and for reading the output.
  const std::string& XDisplay() const { return xvfb_->Name(); }
  XClient& Outer() { return *client_; }
  // An output's pixels, row by row (kOutputWidth x kOutputHeight).
  std::vector<Rgb> CaptureOutput(int output = 0);
  // Waits until the output's pixels have changed `changes` times (a program's new frames).
  bool AwaitNewFrames(int changes, int output, std::chrono::milliseconds timeout);

 private:
  WestonSession() = default;

  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<ChildProcess> weston_;
  std::string runtimeDir_;
  std::string socket_;
};

}  // namespace nightfog_test
