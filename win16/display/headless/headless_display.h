// A display without a screen: a virtual clock that jumps to the next due timer or
// script event instead of sleeping, input from a script, and the presented screen
// kept for snapshots. A screen display, under the composition layer.
#pragma once

#include <deque>

#include "win16/display/display.h"
#include "win16/display/headless/script.h"

namespace win16 {

class HeadlessDisplay : public ScreenDisplay {
 public:
  static constexpr int16_t kDefaultWidth = 640;
  static constexpr int16_t kDefaultHeight = 480;

  HeadlessDisplay(int16_t width, int16_t height, headless::Script script = {});

  int16_t ScreenWidth() const override { return width_; }
  int16_t ScreenHeight() const override { return height_; }
  uint32_t NowMs() override { return clockMs_; }
  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override;
  void Present(const Surface& screen, const std::vector<RECT>& dirty) override;
  void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
  POINT GetCursorPos() override { return cursor_; }
  void SetCursorPos(int16_t x, int16_t y) override { cursor_ = POINT{x, y}; }
  void SetTextInput(bool enabled) override { textInput_ = enabled; }
  void SetGrab(bool) override {}  // no desktop whose keys could be taken
  bool IsInteractive() const override { return false; }

  // What the screen shows: the screen last presented (kept, not copied: it is the same
  // object on every call), the desktop before the first.
  const Surface& Image() const;
  bool CursorVisible() const { return cursorVisible_; }
  bool TextInput() const { return textInput_; }
  // Present calls so far (a cheap measure of how often the screen changed).
  uint64_t PresentCount() const { return presents_; }

 private:
  void Run(const headless::ScriptLine& line);
  void PressKeys(const headless::ScriptLine& line);
  void TypeText(const std::string& text);
  void MoveCursorTo(int16_t x, int16_t y, bool always);
  void Push(InputEvent event);

  int16_t width_;
  int16_t height_;
  headless::Script script_;
  size_t nextLine_ = 0;
  std::deque<InputEvent> pending_;
  uint32_t clockMs_ = 0;
  POINT cursor_;
  bool cursorVisible_ = true;
  bool textInput_ = true;
  bool shift_ = false, ctrl_ = false, alt_ = false;  // modifiers held by the script
  const Surface* presented_ = nullptr;
  mutable Surface blank_;  // made only when asked for before anything was presented
  uint64_t presents_ = 0;
};

}  // namespace win16
