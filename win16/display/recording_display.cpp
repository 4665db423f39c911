#include "win16/display/recording_display.h"

#include <errno.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "win16/kernel/output_file.h"

namespace win16 {
namespace {

// Short recordings finish before anyone waits for them; longer ones say how far they are.
constexpr uint64_t kQuietWallMs = 3000;
constexpr uint64_t kReportEveryWallMs = 1000;

uint64_t WallMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

std::unique_ptr<RecordingDisplay> RecordingDisplay::Wrap(std::unique_ptr<Display> inner,
                                                         const std::string& path,
                                                         std::string* error) {
  std::unique_ptr<RecordingDisplay> display(new RecordingDisplay(std::move(inner), path));
  if (!display->recorder_.Open(path, display->ScreenWidth(), display->ScreenHeight(), error)) {
    return nullptr;
  }
  return display;
}

RecordingDisplay::RecordingDisplay(std::unique_ptr<Display> inner, std::string path)
    : inner_(std::move(inner)),
      path_(std::move(path)),
      startWallMs_(WallMs()),
      nextReportWallMs_(startWallMs_ + kQuietWallMs) {}

RecordingDisplay::~RecordingDisplay() { Finish(); }

void RecordingDisplay::Present(const Surface& screen, const std::vector<RECT>& dirty) {
  inner_->Present(screen, dirty);
  recorder_.AddFrame(screen, inner_->NowMs());
  ReportProgress(false);
}

bool RecordingDisplay::Finish() {
  if (!recorder_.IsOpen()) return true;
  bool ok = recorder_.Close();
  if (reported_) ReportProgress(true);
  if (!ok) ReportOutputFailure("the recording", path_, "a write failed");
  return ok;
}

void RecordingDisplay::ReportProgress(bool last) {
  uint64_t now = WallMs();
  if (!last && now < nextReportWallMs_) return;
  nextReportWallMs_ = now + kReportEveryWallMs;
  reported_ = true;
  // On a terminal the line is rewritten in place; elsewhere each report is a line.
  bool terminal = isatty(STDERR_FILENO) != 0;
  std::fprintf(stderr, "%s%s: %s: %zu frames, %.0f s%s", terminal ? "\r" : "",
               program_invocation_short_name, path_.c_str(), recorder_.FramesWritten(),
               static_cast<double>(now - startWallMs_) / 1000.0,
               last ? " done\n" : (terminal ? "" : "\n"));
  std::fflush(stderr);
}

}  // namespace win16
