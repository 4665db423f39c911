/*
 * Plays a script in place of a user, on a clock that moves only inside WaitEvent. WaitEvent hands
 * out queued events first, then runs the next due script line; Run turns that into events through
 * PressKeys, TypeText or MoveCursorTo, and Push queues them. A snapshot line queues nothing and
 * writes Image as a PNG. Once the script is over, a wait with a deadline moves the clock there and
 * times out, while one without a deadline ends the run.
 */
#include "win16/display/headless/headless_display.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win16/display/desktop_colour.h"
#include "win16/display/display_lost.h"
#include "win16/gdi/png.h"
#include "win16/kernel/exit_status.h"
#include "win16/kernel/output_file.h"
#include "win16/winnls/cp932.h"

namespace win16 {
namespace {

struct ModifierKey {
  uint16_t vk;
  bool headless::ScriptLine::*wanted;
};

// PressKeys presses in this order and releases in the reverse.
constexpr ModifierKey kModifierKeys[] = {{VK_SHIFT, &headless::ScriptLine::shift},
                                         {VK_CONTROL, &headless::ScriptLine::ctrl},
                                         {VK_MENU, &headless::ScriptLine::alt}};

// The position is the digit on the same key: '@' at 2 is Shift and '2'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The key and shift state a US keyboard types a character with; vk 0 for none.
struct KeyStroke {
  uint16_t vk = 0;
  bool shift = false;
};

KeyStroke StrokeOf(unsigned char c) {
  if (c >= 'a' && c <= 'z') return {static_cast<uint16_t>(c - 'a' + 'A'), false};
  if (c >= 'A' && c <= 'Z') return {c, true};
  if (c >= '0' && c <= '9') return {c, false};
  if (c == ' ') return {VK_SPACE, false};
  if (c == '\t') return {VK_TAB, false};
  // strchr also finds the terminating null, so a zero byte has to be excluded.
  if (const char* digit = std::strchr(kShiftedDigits, c); digit != nullptr && c != '\0') {
    return {static_cast<uint16_t>('0' + (digit - kShiftedDigits)), true};
  }
  // Other characters, such as '-', still get a key event; the character itself travels in the Char
  // event TypeText sends.
  return {VK_PROCESSKEY, false};
}

// A wait without a deadline when the script is over would never end: the run is stuck.
[[noreturn]] void EndWithNothingToWaitFor() {
  ReportDisplayLost("the message loop waits, but no timer is set and no script event is left");
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(int16_t width, int16_t height, headless::Script script)
    : width_(width),
      height_(height),
      script_(std::move(script)),
      cursor_{static_cast<int16_t>(width / 2), static_cast<int16_t>(height / 2)} {}

WaitResult HeadlessDisplay::WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) {
  // A call whose deadline has come is a look at what is already there; only a real
  // wait lets the clock run, and only a real wait (everything drawn) takes snapshots.
  bool waiting = !deadlineMs || *deadlineMs > clockMs_;
  for (;;) {
    // Before the script, so the events of one line are handed out before the next line runs.
    if (!pending_.empty()) {
      *event = pending_.front();
      pending_.pop_front();
      return WaitResult::Event;
    }
    if (nextLine_ < script_.lines.size()) {
      const headless::ScriptLine& line = script_.lines[nextLine_];
      bool due = line.timeMs <= clockMs_;
      // With the clock at 100 and a line at 500, a deadline of 300 leaves the line alone and times
      // out at 300. A deadline of 500 lets the line run first, with the clock at 500.
      if (!due && waiting && (!deadlineMs || line.timeMs <= *deadlineMs)) {
        clockMs_ = line.timeMs;
        due = true;
      }
      if (due) {
        // The line is not consumed, so it holds back the lines after it until a real wait comes.
        if (line.verb == headless::ScriptVerb::Snapshot && !waiting) return WaitResult::Timeout;
        ++nextLine_;
        Run(line);
        continue;
      }
    }
    if (deadlineMs) {
      // A deadline already past must not turn the clock back.
      clockMs_ = std::max(clockMs_, *deadlineMs);
      return WaitResult::Timeout;
    }
    EndWithNothingToWaitFor();
  }
}

void HeadlessDisplay::Present(const Surface& screen, const std::vector<RECT>&) {
  ++presents_;
  // Only the pointer is kept, so the surface has to stay alive for as long as Image may be called.
  // The dirty rectangles are not needed, since Image returns the whole screen.
  presented_ = &screen;
}

const Surface& HeadlessDisplay::Image() const {
  if (presented_ != nullptr) return *presented_;
  if (blank_.width != width_ || blank_.height != height_) {
    blank_.Resize(width_, height_, kDesktopColour);
    blank_.TakeDirty();
  }
  return blank_;
}

void HeadlessDisplay::Run(const headless::ScriptLine& line) {
  switch (line.verb) {
    case headless::ScriptVerb::Key:
      PressKeys(line);
      break;
    case headless::ScriptVerb::Type:
      TypeText(line.text);
      break;
    case headless::ScriptVerb::Move:
      MoveCursorTo(line.x, line.y, true);
      break;
    case headless::ScriptVerb::Click: {
      // A click where the cursor already is sends no move.
      MoveCursorTo(line.x, line.y, false);
      InputEvent press{InputKind::ButtonDown};
      // The position after clamping, not the script's numbers, which may lie outside the screen.
      press.x = cursor_.x;
      press.y = cursor_.y;
      press.button = line.button;
      Push(press);
      press.kind = InputKind::ButtonUp;
      Push(press);
      break;
    }
    case headless::ScriptVerb::Snapshot:
      if (std::string why; !WritePng(Image(), line.text.c_str(), &why)) {
        ReportOutputFailure("the snapshot", line.text, why);
      }
      break;
  }
}

// Modifiers go down before the key and up after it, as on a keyboard.
void HeadlessDisplay::PressKeys(const headless::ScriptLine& line) {
  for (const ModifierKey& m : kModifierKeys) {
    if (!(line.*(m.wanted))) continue;
    // The flags change before the Push, so the Shift press itself already carries shift, and its
    // release below no longer does. Ctrl+Shift+A gives Shift, Ctrl and A down, then A, Ctrl and
    // Shift up.
    if (m.vk == VK_SHIFT) shift_ = true;
    if (m.vk == VK_CONTROL) ctrl_ = true;
    if (m.vk == VK_MENU) alt_ = true;
    Push(InputEvent{InputKind::KeyDown, m.vk});
  }
  Push(InputEvent{InputKind::KeyDown, line.vk});
  Push(InputEvent{InputKind::KeyUp, line.vk});
  for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it) {
    if (!(line.*(it->wanted))) continue;
    if (it->vk == VK_SHIFT) shift_ = false;
    if (it->vk == VK_CONTROL) ctrl_ = false;
    if (it->vk == VK_MENU) alt_ = false;
    Push(InputEvent{InputKind::KeyUp, it->vk});
  }
}

void HeadlessDisplay::TypeText(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A lead byte that ends the text has no second half and is sent as a single character.
    bool doubleByte = cp932::IsLeadByte(c) && i + 1 < text.size();
    // 'A' gives Shift down, A down, Char, A up, Shift up. A double-byte character gives one key
    // press with two Char events inside it, lead byte first.
    KeyStroke stroke = doubleByte ? KeyStroke{VK_PROCESSKEY, false} : StrokeOf(c);
    if (stroke.shift) {
      shift_ = true;
      Push(InputEvent{InputKind::KeyDown, VK_SHIFT});
    }
    InputEvent down{InputKind::KeyDown, stroke.vk};
    down.textFollows = true;
    Push(down);
    InputEvent character{InputKind::Char};
    character.ch = c;
    Push(character);
    if (doubleByte) {
      // Steps over the trail byte, which can have the value of an ASCII character and would
      // otherwise be typed again by itself.
      character.ch = static_cast<uint8_t>(text[++i]);
      Push(character);
    }
    Push(InputEvent{InputKind::KeyUp, stroke.vk});
    if (stroke.shift) {
      shift_ = false;
      Push(InputEvent{InputKind::KeyUp, VK_SHIFT});
    }
  }
}

void HeadlessDisplay::MoveCursorTo(int16_t x, int16_t y, bool always) {
  // On a screen 640 wide, 700 becomes 639. The inner max keeps the upper bound from falling below
  // 0, which std::clamp does not allow.
  POINT target{std::clamp<int16_t>(x, 0, static_cast<int16_t>(std::max(width_ - 1, 0))),
               std::clamp<int16_t>(y, 0, static_cast<int16_t>(std::max(height_ - 1, 0)))};
  bool moved = target.x != cursor_.x || target.y != cursor_.y;
  cursor_ = target;
  if (!moved && !always) return;
  InputEvent move{InputKind::MouseMove};
  move.x = target.x;
  move.y = target.y;
  Push(move);
}

// Every event carries the modifiers the script holds at that moment.
void HeadlessDisplay::Push(InputEvent event) {
  // Stamped when queued: by the time the event is handed out, the flags may have changed.
  event.shift = shift_;
  event.ctrl = ctrl_;
  event.alt = alt_;
  pending_.push_back(event);
}

}  // namespace win16
