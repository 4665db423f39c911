// The screen the layer draws on and reads input from, as USER sees it. USER owns the
// windows (their order, places and visibility) and asks the display for a device to draw
// each top-level window on (OpenWindow); Flush sends what was drawn. How windows come to
// the screen is the display's business: a desktop driver that shows every window itself
// (X11) gives each one a window of its server; a display that can only show one picture
// (headless, Wayland's shared memory, a canvas, a recorder) is a ScreenDisplay under the
// composition layer (composing_display.h), which keeps each window's pixels in memory
// and presents the composed screen. Input comes in screen coordinates.
//
// A display that cannot go on (its server went away, a buffer could not be had, a
// headless run waits for nothing) reports it through display_lost.h and ends nothing
// itself: the launcher finishes the run's outputs and decides the status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "win16/gdi/device.h"
#include "win16/gdi/surface.h"
#include "win16/types.h"

namespace win16 {

enum class InputKind {
  KeyDown,        // vk, alt (WM_SYSKEYDOWN when set)
  KeyUp,          // vk, alt
  Char,           // ch: one code page 932 byte (a double-byte character comes as two)
  MouseMove,      // x, y
  ButtonDown,     // x, y, button
  ButtonUp,       // x, y, button
  FocusLost,      // the desktop took activation away from us
  FocusGained,
  CloseRequest,   // the desktop asks the window under its control to close
  ScreenResized,  // width, height: the screen (or the foreign window we draw into) changed size
  Terminate,      // SIGTERM or SIGINT: end through the window's destruction
  Moved,          // window, x, y: the desktop (its window manager) moved a window of ours;
                  // x, y is its top-left corner in screen coordinates
  Exposed,        // window, x, y, width, height (window coordinates): the desktop lost
                  // what that part of a window of ours showed; it must be painted again
};

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
  InputKind kind;
  uint16_t vk = 0;
  bool alt = false;  // the modifier state at the event (every kind)
  bool shift = false;
  bool ctrl = false;
  uint8_t ch = 0;
  int16_t x = 0;
  int16_t y = 0;
  MouseButton button = MouseButton::Left;
  int16_t width = 0;
  int16_t height = 0;
  HWND window = 0;  // Exposed
  // KeyDown: the display delivers this key's characters itself as Char events, so
  // TranslateMessage makes no WM_CHAR from it (text input of a desktop, typed text of
  // a script). A KeyDown without it gets its WM_CHAR from TranslateMessage.
  bool textFollows = false;
};

enum class WaitResult {
  Event,    // *event holds the next input event
  Timeout,  // the deadline came first
};

// A top-level window's device: GDI draws on it, and USER tells it where it lies and
// whether it shows. On a desktop that shows windows itself it is a window of the
// server; under composition, memory the screen is composed from.
class DisplayWindow : public gdi::Device {
 public:
  virtual void Show(bool visible) = 0;
  // The window rectangle in screen coordinates, after a move or a change of size.
  virtual void Place(const RECT& rect) = 0;
  // The button pressed at that screen point on the window's own caption: a desktop
  // whose window manager places the windows moves this one with the pointer until the
  // button is released. False where the display has no such move.
  virtual bool BeginMove(POINT /*screenPoint*/) { return false; }
};

// What every display gives, whether it shows windows or one composed screen: the
// screen's size, the clock, input, the cursor and the grab.
class DisplayServices {
 public:
  virtual ~DisplayServices() = default;

  virtual int16_t ScreenWidth() const = 0;
  virtual int16_t ScreenHeight() const = 0;

  // Milliseconds since the display was opened (virtual time on the headless display).
  virtual uint32_t NowMs() = 0;

  // Waits for the next input event until deadlineMs (or without limit). The headless
  // display jumps its clock instead of sleeping; asked to wait without limit once its
  // script is over, it reports the run lost (display_lost.h).
  virtual WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) = 0;

  virtual void SetCursorVisible(bool visible) = 0;
  virtual POINT GetCursorPos() = 0;
  virtual void SetCursorPos(int16_t x, int16_t y) = 0;  // already clamped to the screen
  virtual void SetTextInput(bool enabled) = 0;
  // Keyboard and mouse grab, so that the desktop's task-switch keys reach the program.
  virtual void SetGrab(bool grab) = 0;
  // True where a display can show a message box (false for a plain headless run).
  virtual bool IsInteractive() const = 0;
  // The program drew a frame (its frame timer ticked): what a frame-rate overlay counts,
  // rather than the flushes, which exposures and other windows add to.
  virtual void FrameTicked() {}
};

// The display USER talks to: one device per top-level window.
class Display : public DisplayServices {
 public:
  // The device of a new top-level window (rect in screen coordinates, caption in code
  // page 932), hidden until Show(true). Never null.
  virtual std::unique_ptr<DisplayWindow> OpenWindow(HWND window, const RECT& rect,
                                                    LPCSTR caption, DWORD style,
                                                    DWORD exStyle) = 0;
  // Sends what was drawn on the windows to the desktop. zOrder holds the devices of
  // every top-level window, bottom to top. True when the screen changed.
  virtual bool Flush(const std::vector<DisplayWindow*>& zOrder) = 0;
  // The screen as last composed (0x00RRGGBB), where the display composes one; null
  // where the desktop shows the windows itself.
  virtual const Surface* ComposedScreen() const { return nullptr; }
};

// Pixels of a screen in an order of its own (a canvas's bytes R, G, B, A, say), composed
// straight in it: what a screen display would otherwise convert each frame.
struct ScreenPixelOrder {
  // count pixels of a window (0x00RRGGBB) into the screen's order; from and to do not
  // overlap.
  void (*fromWindow)(const uint32_t* from, uint32_t* to, int count);
  // And back.
  void (*toWindow)(const uint32_t* from, uint32_t* to, int count);
};

// A display that cannot show windows, only one picture of the whole screen: headless,
// a shared-memory buffer on a compositor, a canvas. The composition layer presents to
// it (composing_display.h).
class ScreenDisplay : public DisplayServices {
 public:
  // Shows the composed screen; dirty lists the rectangles that changed since the last
  // call. The screen is the same object on every call and outlives the display's use,
  // so a display may keep it and repaint from it when the desktop loses its contents.
  // Its pixels are in the display's PixelOrder.
  virtual void Present(const Surface& screen, const std::vector<RECT>& dirty) = 0;
  // The order in which Present takes the screen's pixels; null for the windows' own.
  virtual const ScreenPixelOrder* PixelOrder() const { return nullptr; }
  // The first top-level window shown (rect in screen coordinates, caption in code page
  // 932), before it is first presented: a display that shows the configuration dialog
  // in a window of its own (DriverRequest::Mode::Dialog) shapes that window after it.
  virtual void FirstWindowShown(const RECT& /*rect*/, LPCSTR /*caption*/) {}
};

// A display in front of another that keeps all of the other's services: the screen's
// size, the clock, input, the cursor, the grab and the frame count are the other's.
// Interface is what the front display offers itself (Display or ScreenDisplay).
template <typename Interface>
class ServicesOf : public Interface {
 public:
  int16_t ScreenWidth() const override { return services_->ScreenWidth(); }
  int16_t ScreenHeight() const override { return services_->ScreenHeight(); }
  uint32_t NowMs() override { return services_->NowMs(); }
  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override {
    return services_->WaitEvent(event, deadlineMs);
  }
  void SetCursorVisible(bool visible) override { services_->SetCursorVisible(visible); }
  POINT GetCursorPos() override { return services_->GetCursorPos(); }
  void SetCursorPos(int16_t x, int16_t y) override { services_->SetCursorPos(x, y); }
  void SetTextInput(bool enabled) override { services_->SetTextInput(enabled); }
  void SetGrab(bool grab) override { services_->SetGrab(grab); }
  bool IsInteractive() const override { return services_->IsInteractive(); }
  void FrameTicked() override { services_->FrameTicked(); }

 protected:
  explicit ServicesOf(DisplayServices* services) : services_(services) {}

 private:
  DisplayServices* services_;
};

// The display of this process; set once by the launcher before WinMain runs. A screen
// display is put under the composition layer.
Display& CurrentDisplay();
void SetCurrentDisplay(std::unique_ptr<Display> display);
void SetCurrentDisplay(std::unique_ptr<ScreenDisplay> screen);
void SetCurrentDisplay(std::nullptr_t);
bool HasCurrentDisplay();

}  // namespace win16
