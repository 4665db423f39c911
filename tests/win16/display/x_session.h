// What the desktop tests need of a real X server: an Xvfb of their own on a free
// display number, a client that reads pixels and makes windows, and child processes
// (the program, xdotool) that never outlive a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nightfog_test {

// Polls condition every few milliseconds until it holds or timeout passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class ChildProcess {
 public:
  // Starts argv[0] (searched in PATH) with extra environment entries "NAME=VALUE";
  // its standard output and error go to the files given (or are inherited).
  static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& environment = {},
                                             const std::string& outputFile = "");
  ~ChildProcess();  // kills the process if it still runs

  pid_t Pid() const { return pid_; }
  // True once the process ended within the timeout; then ExitStatus / TermSignal tell how.
  bool WaitExit(std::chrono::milliseconds timeout);
  bool Running();
  std::optional<int> ExitStatus() const { return exitStatus_; }
  std::optional<int> TermSignal() const { return termSignal_; }
  void Signal(int signal);

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  bool Reap(bool block);

  pid_t pid_;
  bool ended_ = false;
  std::optional<int> exitStatus_;
  std::optional<int> termSignal_;
};

// Runs a short command to its end; false if it failed or took longer than timeout.
bool RunCommand(const std::vector<std::string>& argv, const std::string& display,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));

class XvfbServer {
 public:
  // Null, with the reason in *error, when Xvfb is missing or does not come up.
  static std::unique_ptr<XvfbServer> Start(int width, int height, std::string* error);
  ~XvfbServer();

  // ":N", for DISPLAY.
  const std::string& Name() const { return name_; }

 private:
  XvfbServer(std::unique_ptr<ChildProcess> process, std::string name)
      : process_(std::move(process)), name_(std::move(name)) {}

  std::unique_ptr<ChildProcess> process_;
  std::string name_;
};

struct Rgb {
  int r, g, b;
  bool IsBlack() const { return r == 0 && g == 0 && b == 0; }
  bool IsWhitish() const { return r >= 200 && g >= 200 && b >= 200; }
};

// A test's own connection to the server.
class XClient {
 public:
  explicit XClient(const std::string& display);
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool Connected() const { return display_ != nullptr; }
  unsigned long Root() const;
  // The window's pixels, row by row (an empty result if the window is gone).
  std::vector<Rgb> Capture(unsigned long window, int* width, int* height);
  int CountPixels(unsigned long window, const std::function<bool(const Rgb&)>& test);
  unsigned long CreateWindow(int x, int y, int width, int height);
  void ResizeWindow(unsigned long window, int width, int height);
  void DestroyWindow(unsigned long window);
  void PointerPosition(int* x, int* y);
  // The top-level windows of other clients that are mapped, with their titles.
  std::vector<std::pair<unsigned long, std::string>> MappedTopLevelWindows();
  // Waits for a mapped top-level window with that title; 0 if none came in time.
  unsigned long AwaitWindow(const std::string& title, std::chrono::milliseconds timeout);
  void WindowSize(unsigned long window, int* width, int* height);
  // What a window manager does when the user closes a window.
  void RequestClose(unsigned long window);
  // False while another client holds the keyboard grab.
  bool CanGrabKeyboard();

 private:
  void* display_;  // Xlib Display*
};

}  // namespace nightfog_test
