// A display that records every frame into an animated GIF while another display shows
// it, without changing how that one shows the windows: over the composition layer it
// records the composed screen; over a desktop that shows every window itself it keeps
// a composed copy of its own, drawn on with the same calls as the windows.
#pragma once

#include <memory>
#include <string>

#include "win16/display/compositor.h"
#include "win16/display/display.h"
#include "win16/display/gif_recorder.h"

namespace win16 {

class RecordingDisplay final : public ServicesOf<Display> {
 public:
  // Null, with the reason in *error, if the file cannot be created.
  static std::unique_ptr<RecordingDisplay> Wrap(std::unique_ptr<Display> inner,
                                                const std::string& path, std::string* error);
  ~RecordingDisplay() override;

  std::unique_ptr<DisplayWindow> OpenWindow(HWND window, const RECT& rect, LPCSTR caption,
                                            DWORD style, DWORD exStyle) override;
  bool Flush(const std::vector<DisplayWindow*>& zOrder) override;
  const Surface* ComposedScreen() const override { return inner_->ComposedScreen(); }

  // Finishes the file; also done on destruction. It touches no display, so it may run
  // when the display's server is gone.
  bool Finish();

 private:
  RecordingDisplay(std::unique_ptr<Display> inner, std::string path);
  void ReportProgress(bool last);

  std::unique_ptr<Display> inner_;
  std::unique_ptr<Compositor> copy_;  // when the inner display composes nothing
  std::vector<DisplayWindow*> shownOrder_, copyOrder_;
  std::vector<RECT> dirty_;
  std::string path_;
  GifRecorder recorder_;
  uint64_t startWallMs_;
  uint64_t nextReportWallMs_;
  bool reported_ = false;
};

}  // namespace win16
