/*
 * Holds a separate X connection to a window, reads its size over it, and can switch off event
 * delivery on another connection. Both kinds of request run inside a QuietErrors scope, which
 * swaps the error handler for its lifetime. The handler and its state are shared by the whole
 * process, so two scopes must not overlap, whether nested or on different threads.
 */
#include "win16/drivers/sdl/foreign_window.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <utility>

namespace win16 {
namespace {

// Xlib's default error handler ends the process; a foreign window may vanish at any
// time, so errors on our own connection are noted instead. Errors on other connections
// (SDL's) still go to the handler that was there before.
XErrorHandler previousHandler = nullptr;
::Display* quietDisplay = nullptr;
bool quietErrorSeen = false;

int NoteError(::Display* display, XErrorEvent* error) {
  if (display == quietDisplay) {
    quietErrorSeen = true;
    return 0;
  }
  return previousHandler ? previousHandler(display, error) : 0;
}

class QuietErrors {
 public:
  explicit QuietErrors(::Display* display) {
    // Errors of earlier requests must arrive before the swap, so that they still reach the old
    // handler.
    XSync(display, False);
    quietDisplay = display;
    quietErrorSeen = false;
    previousHandler = XSetErrorHandler(NoteError);
  }
  ~QuietErrors() {
    // Late errors from this scope are drained while NoteError is still installed; restoring first
    // would hand them to the previous handler.
    XSync(quietDisplay, False);
    XSetErrorHandler(previousHandler);
    quietDisplay = nullptr;
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

  bool Failed() {
    XSync(quietDisplay, False);
    return quietErrorSeen;
  }
};

::Display* X(void* display) { return static_cast<::Display*>(display); }

constexpr int kLostDisplayStatus = 2;

int EndAtOnce(::Display*) {
  static const char kMessage[] = "nightfog: the display went away\n";
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  _exit(kLostDisplayStatus);
}

}  // namespace

void EndProcessWhenTheXServerGoes() { XSetIOErrorHandler(EndAtOnce); }

std::optional<ForeignWindow> ForeignWindow::Open(unsigned long xid) {
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  // From here the object owns the connection, so the early return below also closes it.
  ForeignWindow window(display, xid == kRootWindow ? DefaultRootWindow(display) : xid);
  if (!window.QuerySize()) return std::nullopt;
  return window;
}

ForeignWindow::ForeignWindow(ForeignWindow&& other) noexcept
    : display_(std::exchange(other.display_, nullptr)), xid_(other.xid_) {}

// The swap passes the old connection to other, whose destructor closes it.
ForeignWindow& ForeignWindow::operator=(ForeignWindow&& other) noexcept {
  std::swap(display_, other.display_);
  std::swap(xid_, other.xid_);
  return *this;
}

ForeignWindow::~ForeignWindow() {
  if (display_) XCloseDisplay(X(display_));
}

std::optional<WindowSize> ForeignWindow::QuerySize() {
  XWindowAttributes attributes = {};
  QuietErrors quiet(X(display_));
  Status ok = XGetWindowAttributes(X(display_), xid_, &attributes);
  if (!ok || quiet.Failed()) return std::nullopt;
  return WindowSize{static_cast<int16_t>(attributes.width),
                    static_cast<int16_t>(attributes.height)};
}

void ForeignWindow::SelectNoInput(void* xDisplay) {
  QuietErrors quiet(X(xDisplay));
  // XSelectInput gets no reply, so an error for a vanished window shows up only at the sync in the
  // destructor of quiet. The mask belongs to this client alone; the owner's own selection stays as
  // it was.
  XSelectInput(X(xDisplay), xid_, NoEventMask);
}

}  // namespace win16
