// The screen the layer draws on and reads input from: headless (virtual clock and a
// script) or a real desktop. USER owns windows and composition; a display only shows
// the composed screen and delivers input in screen coordinates.
#pragma once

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

// A top-level window of ours that the desktop shows itself (a window on its server):
// GDI draws on it as on a device, and USER tells it where it lies and whether it shows.
class DisplayWindow : public gdi::Device {
 public:
  virtual void Show(bool visible) = 0;
  // The window rectangle in screen coordinates, after a move or a change of size.
  virtual void Place(const RECT& rect) = 0;
};

class Display {
 public:
  virtual ~Display() = default;

  virtual int16_t ScreenWidth() const = 0;
  virtual int16_t ScreenHeight() const = 0;

  // Milliseconds since the display was opened (virtual time on the headless display).
  virtual uint32_t NowMs() = 0;

  // Waits for the next input event until deadlineMs (or without limit). The headless
  // display jumps its clock instead of sleeping, and ends the process (status 2) when
  // asked to wait without limit once its script is over.
  virtual WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) = 0;

  // Shows the composed screen; dirty lists the rectangles that changed since the last call.
  // The screen is the same object on every call and outlives the display's use, so a
  // desktop display may repaint from it when the desktop loses its window's contents.
  virtual void Present(const Surface& screen, const std::vector<RECT>& dirty) = 0;

  virtual void SetCursorVisible(bool visible) = 0;
  virtual POINT GetCursorPos() = 0;
  virtual void SetCursorPos(int16_t x, int16_t y) = 0;  // already clamped to the screen
  virtual void SetTextInput(bool enabled) = 0;
  // Keyboard and mouse grab, so that the desktop's task-switch keys reach the program.
  virtual void SetGrab(bool grab) = 0;
  // True where a display can show a message box (false for a plain headless run).
  virtual bool IsInteractive() const = 0;

  // USER reports the first top-level window it shows (rect in screen coordinates,
  // caption in code page 932), so that a desktop display can shape its own window after
  // it: full screen for a window that covers the screen, a window of the dialog's size
  // and caption for a dialog. Displays that show the whole screen ignore it.
  virtual void FirstWindowShown(const RECT& /*rect*/, LPCSTR /*caption*/, DWORD /*style*/) {}

  // A display whose desktop shows every top-level window itself gives each one a window
  // of its own; USER then composes nothing and presents through Flush. Others answer
  // null, and USER keeps the window's pixels in a Surface and presents the screen.
  virtual std::unique_ptr<DisplayWindow> OpenWindow(HWND /*window*/, const RECT& /*rect*/,
                                                    LPCSTR /*caption*/, DWORD /*style*/,
                                                    DWORD /*exStyle*/) {
    return nullptr;
  }
  virtual bool ShowsWindowsItself() const { return false; }
  // Sends what was drawn on the windows of OpenWindow to the desktop.
  virtual void Flush() {}
};

// The display of this process; set once by the launcher before WinMain runs.
Display& CurrentDisplay();
void SetCurrentDisplay(std::unique_ptr<Display> display);
bool HasCurrentDisplay();

}  // namespace win16
