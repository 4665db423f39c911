/*
 * Shows a composed screen in Wayland windows and turns what the compositor sends into input
 * events. Present marks the changed rectangles on the primary window and commits; WaitEvent then
 * loops over following window changes, committing, handing out queued events and sleeping in
 * Dispatch. The keyboard and pointer share seat_ with this class, which carries the event queue,
 * the screen size and the place of each surface. A lost connection, or a window that cannot be
 * committed, ends the run instead of returning an error.
 */
#include "win16/drivers/wayland/wayland_display.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "win16/display/composing_display.h"
#include "win16/display/display_lost.h"
#include "win16/display/termination_signals.h"
#include "win16/kernel/exit_status.h"
#include "win16/winnls/cp932_convert.h"
#include "win16/drivers/kit/frame_rate_overlay.h"
#include "win16/drivers/kit/server_clock.h"
#include "win16/drivers/wayland/keyboard.h"
#include "win16/drivers/wayland/pointer.h"
#include "win16/drivers/wayland/seat_state.h"
#include "win16/drivers/wayland/wayland_globals.h"
#include "win16/drivers/wayland/wayland_window.h"

namespace win16 {
namespace {

using wayland::Globals;
using wayland::Keyboard;
using wayland::Pointer;
using wayland::SeatState;
using wayland::Window;
using wayland::WindowShape;

// The compositor went away, or a window cannot be shown: nothing more can be drawn or
// read, and the launcher ends the run, with the reason.
[[noreturn]] void EndRun(const std::string& why) { ReportDisplayLost(why); }

// Wayland shows our shared-memory buffers, not windows of ours that GDI could draw on:
// a screen display, under the composition layer.
class WaylandDisplay final : public ScreenDisplay {
 public:
  // Needs at least one output, even for a window of its own. SeatChanged is called by hand after
  // the callback is set, because capabilities that arrived while connecting reached no listener
  // here. Only the Window placement creates its window now; the others wait for FirstWindowShown
  // or Present, since a dialog's size is not known yet.
  WaylandDisplay(const DriverRequest& request, std::unique_ptr<Globals> globals)
      : request_(request), globals_(std::move(globals)) {
    const wayland::Output& primary = *globals_->outputs.front();
    bool window = request_.placement == DriverRequest::Placement::Window;
    screen_ = window ? WindowSize{request_.width, request_.height}
                     : WindowSize{static_cast<int16_t>(primary.width),
                                  static_cast<int16_t>(primary.height)};
    seat_.screenWidth = screen_.width;
    seat_.screenHeight = screen_.height;
    globals_->onSeatCapabilities = [this](uint32_t capabilities) { SeatChanged(capabilities); };
    SeatChanged(globals_->seatCapabilities);
    if (window) {
      CreatePrimary(WindowShape{WindowShape::Kind::Resizable, nullptr, request_.width,
                                request_.height, "", POINT{0, 0}, false});
    }
  }

  // The callback captures this, so it goes first. Windows refer to *globals_ and must go before
  // it; the flush sends what tearing them down queued while the connection is still open.
  ~WaylandDisplay() override {
    globals_->onSeatCapabilities = nullptr;
    keyboard_.reset();
    pointer_.reset();
    windows_.clear();
    wl_display_flush(globals_->display);
  }

  WaylandDisplay(const WaylandDisplay&) = delete;
  WaylandDisplay& operator=(const WaylandDisplay&) = delete;

  int16_t ScreenWidth() const override { return screen_.width; }
  int16_t ScreenHeight() const override { return screen_.height; }

  uint32_t NowMs() override { return clock_.NowMs(); }

  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override {
    for (;;) {
      // Termination is looked at before the queue on each pass, so waiting input cannot delay it.
      if (TakeTermination(event)) return WaitResult::Event;
      FollowWindows();
      CommitAll();
      if (!seat_.queue.empty()) {
        *event = seat_.queue.front();
        seat_.queue.pop_front();
        return WaitResult::Event;
      }
      uint32_t now = NowMs();
      // Checked after the queue, so an event already there is returned even when the deadline has
      // passed.
      if (deadlineMs && now >= *deadlineMs) return WaitResult::Timeout;
      std::optional<uint32_t> wakeAt = deadlineMs;
      if (std::optional<uint32_t> repeat = keyboard_ ? keyboard_->NextRepeatMs() : std::nullopt) {
        if (*repeat <= now) {
          keyboard_->Repeat(now);
          // Starts over so that whatever the repeat queued is returned before any sleep.
          continue;
        }
        wakeAt = std::min(wakeAt.value_or(*repeat), *repeat);
      }
      // Both possible wake times are later than now here, so the unsigned difference cannot wrap.
      // With now 980, a deadline of 1000 and a repeat due at 990, the wait is 10 ms; with neither
      // it is -1, without limit.
      int timeout = wakeAt ? static_cast<int>(*wakeAt - now) : -1;
      uint64_t waitStart = clock_.NowUs();
      Dispatch(timeout);
      meter_.Idle(clock_.NowUs() - waitStart);
    }
  }

  void Present(const Surface& screen, const std::vector<RECT>& dirty) override {
    if (windows_.empty()) CreateFullScreenWindows();
    // Kept because WaitEvent commits too: damage the compositor was not ready for goes out later,
    // from this same surface, without another Present.
    lastScreen_ = &screen;
    for (const RECT& r : dirty) windows_.front()->Damage(r);
    if (request_.showFrameRate) meter_.Update(clock_.NowUs());
    CommitAll();
    wl_display_flush(globals_->display);
  }

  void FrameTicked() override { meter_.Frame(); }

  void SetCursorVisible(bool visible) override {
    // Remembered even without a pointer, for SeatChanged to apply when one is plugged in.
    cursorVisible_ = visible;
    if (pointer_) pointer_->SetCursorVisible(visible);
  }

  POINT GetCursorPos() override { return pointer_ ? pointer_->Position() : POINT{0, 0}; }
  // Wayland lets no client move the pointer.
  void SetCursorPos(int16_t, int16_t) override {}

  // The input method only composes; the keyboard here composes nothing, and its keys
  // type every character whether it is on or off.
  void SetTextInput(bool) override {}

  // Wayland has no grab: a full-screen window that has the focus gets the keys the
  // compositor does not keep for itself.
  void SetGrab(bool) override {}

  bool IsInteractive() const override { return true; }

  void FirstWindowShown(const RECT& rect, LPCSTR caption) override {
    // Only the first window in full-screen placement decides the shape; later calls find windows_
    // filled and change nothing.
    if (!windows_.empty() || request_.placement != DriverRequest::Placement::FullScreen) return;
    if (request_.mode == DriverRequest::Mode::Dialog) {
      dialogMode_ = true;
      // The origin ties the window to its part of the screen: a rect from 100 to 420 across gives
      // a window 320 wide whose left edge shows screen column 100.
      CreatePrimary(WindowShape{WindowShape::Kind::Dialog, nullptr,
                                std::max(1, rect.right - rect.left),
                                std::max(1, rect.bottom - rect.top),
                                winnls::Cp932ToUtf8(caption ? caption : ""),
                                POINT{rect.left, rect.top}, false});
    } else {
      CreateFullScreenWindows();
    }
  }

 private:
  // The seat's keyboard and pointer come and go with the devices plugged in.
  void SeatChanged(uint32_t capabilities) {
    wl_seat* seat = globals_->seat;
    bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    // A device that is already there is kept when capabilities are announced again. With no
    // capabilities the seat is not touched, so it may be null.
    if (hasKeyboard && !keyboard_) {
      keyboard_ = std::make_unique<Keyboard>(wl_seat_get_keyboard(seat), &seat_);
      // The same clock that WaitEvent reads, so that repeat times and its now can be compared.
      keyboard_->SetClock([](void* clock) { return static_cast<ServerClock*>(clock)->NowMs(); },
                          &clock_);
    } else if (!hasKeyboard) {
      keyboard_.reset();
    }
    if (hasPointer && !pointer_) {
      pointer_ = std::make_unique<Pointer>(wl_seat_get_pointer(seat), globals_->compositor,
                                           globals_->shm, &seat_);
      pointer_->SetCursorVisible(cursorVisible_);
    } else if (!hasPointer) {
      pointer_.reset();
    }
  }

  Window& AddWindow(const WindowShape& shape) {
    windows_.push_back(std::make_unique<Window>(*globals_, shape));
    // Input is placed by surface, so each window needs its entry here.
    seat_.places.push_back({windows_.back()->WlSurface(), shape.origin});
    return *windows_.back();
  }

  void CreatePrimary(const WindowShape& shape) {
    // Must run before any other AddWindow: the rest of the class takes windows_.front() as the
    // primary.
    seat_.primary = AddWindow(shape).WlSurface();
  }

  // The full-screen window on the first monitor; every other monitor goes black, and
  // input there counts like input on the first.
  void CreateFullScreenWindows() {
    CreatePrimary(WindowShape{WindowShape::Kind::FullScreen, globals_->outputs.front()->output, screen_.width,
                              screen_.height, "", POINT{0, 0}, false});
    for (size_t i = 1; i < globals_->outputs.size(); ++i) {
      const wayland::Output& other = *globals_->outputs[i];
      // No mode is known for this output yet, so there is no size to give a window.
      if (other.width <= 0) continue;
      AddWindow(WindowShape{WindowShape::Kind::FullScreen, other.output, other.width, other.height,
                            "", POINT{0, 0}, true});
    }
  }

  // Waits up to timeoutMs (-1: without limit) for the compositor's events, a signal
  // or the deadline, and handles what came.
  void Dispatch(int timeoutMs) {
    wl_display* display = globals_->display;
    // libwayland refuses to prepare a read while events are still queued, so those are dispatched
    // first. Once it succeeds, each path must either read or cancel.
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) Lost();
    }
    // EAGAIN means only that the socket is full; the unsent requests stay buffered for a later
    // flush.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(display);
      Lost();
    }
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0},
                     {TerminationWakeDescriptor(), POLLIN, 0}};
    // A negative termination descriptor is left out by the count. A signal may also interrupt poll
    // with -1, which takes the cancel path back to WaitEvent's termination check.
    int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeoutMs);
    // Errors and hang-ups go to the read as well, so that a dead connection fails there and ends
    // the run instead of waking poll again and again.
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
      if (wl_display_read_events(display) < 0) Lost();
    } else {
      wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) Lost();
    if (keyboard_) keyboard_->ReportFocus();
  }

  [[noreturn]] void Lost() { EndRun("the display went away"); }

  // What the compositor decided about our windows: sizes and close requests.
  void FollowWindows() {
    for (const auto& window : windows_) {
      if (window->TakeCloseRequest()) seat_.queue.push_back({InputKind::CloseRequest});
    }
    // A dialog's window is only a part of the screen, so its size must not become the screen's.
    if (windows_.empty() || dialogMode_) return;
    std::optional<std::pair<int, int>> size = windows_.front()->TakeNewSize();
    if (!size) return;
    WindowSize now{static_cast<int16_t>(size->first), static_cast<int16_t>(size->second)};
    // The size the compositor gives wins over the output's mode: on a 3840x2160 mode, a configure
    // of 1920x1080 makes the screen 1920x1080 and queues one ScreenResized. The same size again
    // queues nothing.
    if (now.width == screen_.width && now.height == screen_.height) return;
    screen_ = now;
    seat_.screenWidth = now.width;
    seat_.screenHeight = now.height;
    InputEvent resized{InputKind::ScreenResized};
    resized.width = now.width;
    resized.height = now.height;
    seat_.queue.push_back(resized);
  }

  void CommitAll() {
    const Surface* overlay = nullptr;
    if (request_.showFrameRate) overlay = &overlay_.Render(meter_.Text());
    std::string error;
    for (size_t i = 0; i < windows_.size(); ++i) {
      // Only the primary gets the screen and the overlay; the others get null and stay black.
      // Before the first Present the primary gets a null screen too.
      const Surface* screen = i == 0 ? lastScreen_ : nullptr;
      if (!windows_[i]->Commit(screen, i == 0 ? overlay : nullptr, &error)) EndRun(error);
    }
  }

  struct WindowSize {
    int16_t width;
    int16_t height;
  };

  DriverRequest request_;
  // Declared before the devices and windows, which use its objects, so that it is destroyed after
  // them.
  std::unique_ptr<Globals> globals_;
  ServerClock clock_;
  WindowSize screen_{0, 0};
  // keyboard_ and pointer_ hold its address, so it must outlive them.
  SeatState seat_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<Pointer> pointer_;
  std::vector<std::unique_ptr<Window>> windows_;  // the primary first
  const Surface* lastScreen_ = nullptr;  // USER's composed screen, alive while we are
  bool dialogMode_ = false;
  bool cursorVisible_ = true;
  FrameRateMeter meter_;
  FrameRateOverlay overlay_;
};

}  // namespace

std::unique_ptr<Display> OpenWaylandDisplay(const DriverRequest& request, std::string* error) {
  if (request.placement == DriverRequest::Placement::ForeignWindow) {
    *error = "a window id names an X11 window, and Wayland has none";
    return nullptr;
  }
  std::unique_ptr<Globals> globals = Globals::Connect(error);
  if (!globals) return nullptr;
  // Only after connecting, so that a failed attempt returns without having installed them.
  InstallTerminationHandlers();
  return ComposeOnto(std::make_unique<WaylandDisplay>(request, std::move(globals)));
}

}  // namespace win16
