/*
 * Wraps another display and feeds what it shows to a GifRecorder. If the inner display composes
 * its screen, windows pass through unwrapped and Flush records that screen; otherwise OpenWindow
 * pairs each window with a copy in a private Compositor, and Flush composes the copies in the same
 * stacking order. Frames are timed by the inner display's clock, while progress on stderr follows
 * real time. Finish closes the recording and reports a failed write, at the latest from the
 * destructor.
 */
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

// Real time from a clock that never steps back. The inner display's NowMs would not do for
// progress, as a headless run's clock jumps ahead instead of waiting.
uint64_t WallMs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// A window the desktop shows, and its copy in the recording's own composition: every
// call goes to both. Pixels are read from the shown one, as without the recording.
class TeeWindow final : public DisplayWindow {
 public:
  TeeWindow(std::unique_ptr<DisplayWindow> shown, std::unique_ptr<DisplayWindow> copy)
      : shown_(std::move(shown)), copy_(std::move(copy)) {}

  DisplayWindow* Shown() const { return shown_.get(); }
  DisplayWindow* Copy() const { return copy_.get(); }

  void Show(bool visible) override {
    shown_->Show(visible);
    copy_->Show(visible);
  }
  void Place(const RECT& rect) override {
    shown_->Place(rect);
    copy_->Place(rect);
  }
  // Only the window on the desktop can be dragged; the copy changes position through Place alone.
  bool BeginMove(POINT screenPoint) override { return shown_->BeginMove(screenPoint); }
  int16_t DeviceWidth() const override { return shown_->DeviceWidth(); }
  int16_t DeviceHeight() const override { return shown_->DeviceHeight(); }
  void Line(int x0, int y0, int x1, int y1, const gdi::PenInfo& pen, const RECT& clip) override {
    shown_->Line(x0, y0, x1, y1, pen, clip);
    copy_->Line(x0, y0, x1, y1, pen, clip);
  }
  void Polyline(const POINT* points, int count, int dx, int dy, const gdi::PenInfo& pen,
                const RECT& clip) override {
    shown_->Polyline(points, count, dx, dy, pen, clip);
    copy_->Polyline(points, count, dx, dy, pen, clip);
  }
  void Fill(const RECT& area, uint32_t pixel) override {
    shown_->Fill(area, pixel);
    copy_->Fill(area, pixel);
  }
  void Point(int x, int y, uint32_t pixel) override {
    shown_->Point(x, y, pixel);
    copy_->Point(x, y, pixel);
  }
  void Glyph(int left, int top, const uint16_t* rows, int firstColumn, int endColumn, int firstRow,
             int endRow, uint32_t ink) override {
    shown_->Glyph(left, top, rows, firstColumn, endColumn, firstRow, endRow, ink);
    copy_->Glyph(left, top, rows, firstColumn, endColumn, firstRow, endRow, ink);
  }
  void InvertDottedFrame(int left, int top, int right, int bottom, int phase,
                         const RECT& clip) override {
    shown_->InvertDottedFrame(left, top, right, bottom, phase, clip);
    copy_->InvertDottedFrame(left, top, right, bottom, phase, clip);
  }
  bool ReadPixel(int x, int y, uint32_t* pixel) const override {
    return shown_->ReadPixel(x, y, pixel);
  }

 private:
  std::unique_ptr<DisplayWindow> shown_;
  std::unique_ptr<DisplayWindow> copy_;
};

}  // namespace

std::unique_ptr<RecordingDisplay> RecordingDisplay::Wrap(std::unique_ptr<Display> inner,
                                                         const std::string& path,
                                                         std::string* error) {
  // The private constructor is out of reach of make_unique. On failure the inner display is
  // destroyed along with the wrapper, so the caller does not get it back.
  std::unique_ptr<RecordingDisplay> display(new RecordingDisplay(std::move(inner), path));
  if (!display->recorder_.Open(path, display->ScreenWidth(), display->ScreenHeight(), error)) {
    return nullptr;
  }
  return display;
}

// The base takes the raw pointer before inner_ takes ownership, as bases are initialized first.
// Likewise startWallMs_ must stay declared ahead of nextReportWallMs_, which is computed from it.
RecordingDisplay::RecordingDisplay(std::unique_ptr<Display> inner, std::string path)
    : ServicesOf(inner.get()),
      inner_(std::move(inner)),
      path_(std::move(path)),
      startWallMs_(WallMs()),
      nextReportWallMs_(startWallMs_ + kQuietWallMs) {}

RecordingDisplay::~RecordingDisplay() { Finish(); }

std::unique_ptr<DisplayWindow> RecordingDisplay::OpenWindow(HWND window, const RECT& rect,
                                                            LPCSTR caption, DWORD style,
                                                            DWORD exStyle) {
  std::unique_ptr<DisplayWindow> shown = inner_->OpenWindow(window, rect, caption, style, exStyle);
  // A composed screen already holds every window's pixels, so a copy would only double the
  // drawing.
  if (inner_->ComposedScreen() != nullptr) return shown;
  // Made with the first window that needs it; from then on its presence sends Flush down the path
  // with copies.
  if (!copy_) copy_ = std::make_unique<Compositor>();
  return std::make_unique<TeeWindow>(std::move(shown), copy_->OpenWindow(rect, caption));
}

bool RecordingDisplay::Flush(const std::vector<DisplayWindow*>& zOrder) {
  if (!copy_) {
    bool changed = inner_->Flush(zOrder);
    // Without a composed screen here, no window has been opened for copying yet and there is
    // nothing to record.
    if (changed && inner_->ComposedScreen() != nullptr) {
      recorder_.AddFrame(*inner_->ComposedScreen(), inner_->NowMs());
      ReportProgress(false);
    }
    return changed;
  }
  shownOrder_.clear();
  copyOrder_.clear();
  // The inner display must get back the windows it handed out, not the wrappers around them. A
  // window that is not a TeeWindow is still shown but has no copy to record.
  for (DisplayWindow* window : zOrder) {
    auto* tee = dynamic_cast<TeeWindow*>(window);
    shownOrder_.push_back(tee ? tee->Shown() : window);
    if (tee) copyOrder_.push_back(tee->Copy());
  }
  bool changed = inner_->Flush(shownOrder_);
  // Runs whatever the inner Flush returned, since a desktop showing its own windows may see no
  // change where the copy has one. Either change makes the result true.
  if (copy_->Compose(copyOrder_, inner_->ScreenWidth(), inner_->ScreenHeight(), &dirty_)) {
    recorder_.AddFrame(copy_->Screen(), inner_->NowMs());
    ReportProgress(false);
    changed = true;
  }
  return changed;
}

bool RecordingDisplay::Finish() {
  // Makes a second call harmless, such as the destructor's after an explicit Finish. Only the
  // first call can return false, so its result is the one to use.
  if (!recorder_.IsOpen()) return true;
  bool ok = recorder_.Close();
  // After Close, so that the count includes the frame it wrote. A recording that never reported
  // progress ends silently.
  if (reported_) ReportProgress(true);
  if (!ok) ReportOutputFailure("the recording", path_, "a write failed");
  return ok;
}

void RecordingDisplay::ReportProgress(bool last) {
  uint64_t now = WallMs();
  // Reached only when a frame is added, so a still screen prints nothing. Started at 5000 ms, a
  // recording is quiet until 8000; a frame at 8200 reports and puts the next report at 9200 or
  // later. The last report ignores the schedule.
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
