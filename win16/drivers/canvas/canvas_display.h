// A screen display that shows the composed screen on a web page's canvas, with the page's
// keyboard, mouse and clock. A waiting program hands the browser its turn.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "win16/display/display.h"

namespace win16 {

class CanvasDisplay final : public ScreenDisplay {
 public:
  // fixedSize: the canvas keeps that size; without it, it fills the page's window.
  explicit CanvasDisplay(std::optional<std::pair<int16_t, int16_t>> fixedSize);

  int16_t ScreenWidth() const override { return width_; }
  int16_t ScreenHeight() const override { return height_; }
  uint32_t NowMs() override;
  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override;
  void Present(const Surface& screen, const std::vector<RECT>& dirty) override;
  // Bytes R, G, B, A: the canvas puts the screen where it lies in module memory.
  const ScreenPixelOrder* PixelOrder() const override;
  void SetCursorVisible(bool visible) override;
  POINT GetCursorPos() override { return cursor_; }
  // A page cannot move the pointer: the position is only remembered.
  void SetCursorPos(int16_t x, int16_t y) override { cursor_ = POINT{x, y}; }
  void SetTextInput(bool enabled) override { textInput_ = enabled; }
  // A page cannot hold the keyboard against the browser's own keys.
  void SetGrab(bool) override {}
  bool IsInteractive() const override { return true; }

 private:
  void TakePageInput();

  int16_t width_ = 0;
  int16_t height_ = 0;
  POINT cursor_{0, 0};
  bool textInput_ = true;
  std::deque<InputEvent> pending_;
};

// Called each time the program is about to give the browser its turn, from within its
// own run (the page may not call into a sleeping program): for a host that wants to
// read the state of the screen then.
void SetPageWaitObserver(void (*observer)());

// Puts the rectangles of screen listed in dirty on the canvas.
void PutOnCanvas(const Surface& screen, const std::vector<RECT>& dirty);

// The headless display with what it presents also put on the canvas (sized as its
// screen), so a run on the virtual clock shows its last frame.
std::unique_ptr<ScreenDisplay> ShownOnCanvas(std::unique_ptr<ScreenDisplay> headless);

}  // namespace win16
