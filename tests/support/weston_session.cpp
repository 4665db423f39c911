#include "tests/support/weston_session.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace nightfog_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The outer screen is larger than weston's windows, with room for two side by side.
constexpr int kOuterWidth = 2 * WestonSession::kOutputWidth + 40;
constexpr int kOuterHeight = WestonSession::kOutputHeight + 40;

// Where output i's window lies on the outer screen.
int OutputLeft(int output) { return output * WestonSession::kOutputWidth; }
constexpr auto kStartLimit = 10s;
// The class of the windows of weston's outputs.
constexpr const char* kWindowClass = "Weston Compositor";

}  // namespace

std::unique_ptr<WestonSession> WestonSession::Start(std::string* error, int outputs,
                                                    const std::string& layout) {
  std::unique_ptr<WestonSession> session(new WestonSession());
  session->xvfb_ = XvfbServer::Start(kOuterWidth, kOuterHeight, error);
  if (!session->xvfb_) return nullptr;
  if (!layout.empty() && !RunCommand({"setxkbmap", "-layout", layout}, session->xvfb_->Name())) {
    *error = "setxkbmap -layout " + layout + " failed";
    return nullptr;
  }
  session->client_ = std::make_unique<XClient>(session->xvfb_->Name());
  std::string pattern = (fs::temp_directory_path() / "nightfog-wl-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    *error = "cannot make a runtime directory";
    return nullptr;
  }
  session->runtimeDir_ = pattern;  // mkdtemp makes it 0700, as the runtime directory must be
  session->socket_ = "wl-nf-" + std::to_string(getpid());
  session->weston_ = ChildProcess::Start(
      {"weston", "--backend=x11-backend.so", "--socket=" + session->socket_, "--use-pixman",
       "--width=" + std::to_string(kOutputWidth), "--height=" + std::to_string(kOutputHeight),
       "--idle-time=0", "--output-count=" + std::to_string(outputs)},
      {"DISPLAY=" + session->xvfb_->Name(), "XDG_RUNTIME_DIR=" + session->runtimeDir_,
       "XDG_CONFIG_HOME=" + session->runtimeDir_},
      session->runtimeDir_ + "/weston.log");
  if (!session->weston_) {
    *error = "cannot start weston";
    return nullptr;
  }
  fs::path socket = fs::path(session->runtimeDir_) / session->socket_;
  // Up once its socket is there and the window of every output is on the outer screen.
  bool up = WaitUntil([&] {
    return fs::exists(socket) &&
           static_cast<int>(session->client_->MappedTopLevelWindows().size()) >= outputs;
  }, kStartLimit);
  if (!up) {
    *error = "weston did not come up (see its log in " + session->runtimeDir_ + ")";
    return nullptr;
  }
  // Weston puts every output's window at (0, 0); each goes to its place (the windows
  // are found in the order of their outputs).
  for (int output = 1; output < outputs; ++output) {
    RunCommand({"xdotool", "search", "--class", kWindowClass, "windowmove",
                "%" + std::to_string(output + 1), std::to_string(OutputLeft(output)), "0"},
               session->xvfb_->Name());
  }
  // Without a window manager the keyboard follows the pointer: into the first output.
  RunCommand({"xdotool", "mousemove", std::to_string(kOutputWidth / 2), std::to_string(kOutputHeight / 2)},
             session->xvfb_->Name());
  // Its shell client draws the desktop a moment later: wait until it shows.
  WaitUntil([&] {
    for (int output = 0; output < outputs; ++output) {
      std::vector<Rgb> pixels = session->CaptureOutput(output);
      if (pixels.empty() || pixels[pixels.size() / 2].IsBlack()) return false;
    }
    return true;
  }, kStartLimit);
  return session;
}

WestonSession::~WestonSession() {
  if (weston_) {
    weston_->Signal(SIGTERM);
    weston_->WaitExit(3s);
    weston_.reset();
  }
  client_.reset();
  xvfb_.reset();
  std::error_code ignored;
  if (!runtimeDir_.empty()) fs::remove_all(runtimeDir_, ignored);
}

std::vector<std::string> WestonSession::ClientEnvironment() const {
  return {"XDG_RUNTIME_DIR=" + runtimeDir_, "WAYLAND_DISPLAY=" + socket_};
}

std::vector<Rgb> WestonSession::CaptureOutput(int index) {
  int width = 0;
  int height = 0;
  std::vector<Rgb> screen = client_->Capture(client_->Root(), &width, &height);
  std::vector<Rgb> output;
  int left = OutputLeft(index);
  if (width < left + kOutputWidth || height < kOutputHeight) return output;
  output.reserve(static_cast<size_t>(kOutputWidth) * kOutputHeight);
  for (int y = 0; y < kOutputHeight; ++y) {
    auto row = screen.begin() + static_cast<ptrdiff_t>(y) * width + left;
    output.insert(output.end(), row, row + kOutputWidth);
  }
  return output;
}

bool WestonSession::AwaitNewFrames(int changes, int output, std::chrono::milliseconds timeout) {
  return AwaitNewPictures(*client_, client_->Root(),
                          Area{OutputLeft(output), 0, kOutputWidth, kOutputHeight}, changes, timeout);
}

}  // namespace nightfog_test
