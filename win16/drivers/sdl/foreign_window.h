// An X11 window that another program owns (the hack-mode window of a screen-saver
// daemon, or the root window). We only draw into it: we read its size, select no
// input on it, and notice when it changes size or disappears.
#pragma once

#include <cstdint>
#include <optional>

namespace win16 {

struct WindowSize {
  int16_t width;
  int16_t height;
  bool operator==(const WindowSize&) const = default;
};

// When the X server goes away (the session ends), Xlib's default ends the process
// through exit(), whose clean-up then talks to the dead server again and spins. This
// ends the process at once instead, with status 2 and a message. Installed after SDL
// has started, so that it covers SDL's connection and ours.
void EndProcessWhenTheXServerGoes();

class ForeignWindow {
 public:
  // The root window of the default screen, when xid is this.
  static constexpr unsigned long kRootWindow = 0;

  // Opens a connection of our own to the X server; null if there is none or the
  // window does not exist.
  static std::optional<ForeignWindow> Open(unsigned long xid);

  ForeignWindow(ForeignWindow&& other) noexcept;
  ForeignWindow& operator=(ForeignWindow&& other) noexcept;
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  ~ForeignWindow();

  unsigned long Xid() const { return xid_; }
  // Asks the server; nullopt once the window is gone.
  std::optional<WindowSize> QuerySize();
  // Stops delivering the window's events to the given Xlib connection (SDL's): input
  // belongs to the window's owner.
  void SelectNoInput(void* xDisplay);

 private:
  ForeignWindow(void* display, unsigned long xid) : display_(display), xid_(xid) {}

  void* display_;  // Xlib Display*, kept opaque so that Xlib's macros stay out of headers
  unsigned long xid_;
};

}  // namespace win16
