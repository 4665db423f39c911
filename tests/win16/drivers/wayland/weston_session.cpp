#include "weston_session.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace nightfog_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The outer screen is larger than weston's window, so that the window is one of many
// pixels the test can find at (0, 0).
constexpr int kOuterWidth = 800;
constexpr int kOuterHeight = 600;
constexpr auto kStartLimit = 10s;

}  // namespace

std::unique_ptr<WestonSession> WestonSession::Start(std::string* error) {
  std::unique_ptr<WestonSession> session(new WestonSession());
  session->xvfb_ = XvfbServer::Start(kOuterWidth, kOuterHeight, error);
  if (!session->xvfb_) return nullptr;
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
       "--idle-time=0"},
      {"DISPLAY=" + session->xvfb_->Name(), "XDG_RUNTIME_DIR=" + session->runtimeDir_,
       "XDG_CONFIG_HOME=" + session->runtimeDir_},
      session->runtimeDir_ + "/weston.log");
  if (!session->weston_) {
    *error = "cannot start weston";
    return nullptr;
  }
  fs::path socket = fs::path(session->runtimeDir_) / session->socket_;
  // Up once its socket is there and its output window is on the outer screen.
  bool up = WaitUntil([&] {
    return fs::exists(socket) && !session->client_->MappedTopLevelWindows().empty();
  }, kStartLimit);
  if (!up) {
    *error = "weston did not come up (see its log in " + session->runtimeDir_ + ")";
    return nullptr;
  }
  // Its shell client draws the desktop a moment later: wait until it shows.
  WaitUntil([&] {
    std::vector<Rgb> pixels = session->CaptureOutput();
    return !pixels.empty() && !pixels[pixels.size() / 2].IsBlack();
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

std::vector<Rgb> WestonSession::CaptureOutput() {
  int width = 0;
  int height = 0;
  std::vector<Rgb> screen = client_->Capture(client_->Root(), &width, &height);
  std::vector<Rgb> output;
  if (width < kOutputWidth || height < kOutputHeight) return output;
  output.reserve(static_cast<size_t>(kOutputWidth) * kOutputHeight);
  for (int y = 0; y < kOutputHeight; ++y) {
    auto row = screen.begin() + static_cast<ptrdiff_t>(y) * width;
    output.insert(output.end(), row, row + kOutputWidth);
  }
  return output;
}

}  // namespace nightfog_test
