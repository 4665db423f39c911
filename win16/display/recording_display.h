// A display that records every presented frame into an animated GIF while another
// display (headless or on the desktop) shows it.
#pragma once

#include <memory>
#include <string>

#include "win16/display/display.h"
#include "win16/display/gif_recorder.h"

namespace win16 {

class RecordingDisplay final : public Display {
 public:
  // Null, with the reason in *error, if the file cannot be created.
  static std::unique_ptr<RecordingDisplay> Wrap(std::unique_ptr<Display> inner,
                                                const std::string& path, std::string* error);
  ~RecordingDisplay() override;

  int16_t ScreenWidth() const override { return inner_->ScreenWidth(); }
  int16_t ScreenHeight() const override { return inner_->ScreenHeight(); }
  uint32_t NowMs() override { return inner_->NowMs(); }
  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override {
    return inner_->WaitEvent(event, deadlineMs);
  }
  void Present(const Surface& screen, const std::vector<RECT>& dirty) override;
  void SetCursorVisible(bool visible) override { inner_->SetCursorVisible(visible); }
  POINT GetCursorPos() override { return inner_->GetCursorPos(); }
  void SetCursorPos(int16_t x, int16_t y) override { inner_->SetCursorPos(x, y); }
  void SetTextInput(bool enabled) override { inner_->SetTextInput(enabled); }
  void SetGrab(bool grab) override { inner_->SetGrab(grab); }
  bool IsInteractive() const override { return inner_->IsInteractive(); }
  void FirstWindowShown(const RECT& rect, LPCSTR caption, DWORD style) override {
    inner_->FirstWindowShown(rect, caption, style);
  }

  // Finishes the file; also done on destruction.
  bool Finish();

 private:
  RecordingDisplay(std::unique_ptr<Display> inner, std::string path);
  void ReportProgress(bool last);

  std::unique_ptr<Display> inner_;
  std::string path_;
  GifRecorder recorder_;
  uint64_t startWallMs_;
  uint64_t nextReportWallMs_;
  bool reported_ = false;
};

}  // namespace win16
