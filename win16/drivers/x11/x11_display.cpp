#include "win16/drivers/x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "win16/drivers/kit/server_clock.h"
#include "win16/winnls/cp932_convert.h"
#include "win16/drivers/kit/frame_rate_overlay.h"
#include "win16/display/termination_signals.h"
#include "win16/drivers/x11/x11_active_window.h"
#include "win16/drivers/x11/x11_connection.h"
#include "win16/drivers/x11/x11_focus.h"
#include "win16/drivers/x11/x11_grab.h"
#include "win16/drivers/x11/x11_input.h"
#include "win16/drivers/x11/x11_monitors.h"
#include "win16/drivers/x11/x11_window.h"

namespace win16 {
namespace {

using x11::Connection;
using x11::X11Window;
using Placement = DriverRequest::Placement;

constexpr long kInputMask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | FocusChangeMask;
constexpr long kOwnWindowMask = kInputMask | ExposureMask | StructureNotifyMask;
// Over the desktop: whether the pointer is in a window of ours, where its every move
// comes as an event (another client's grab takes it out, as a leaving).
constexpr long kCrossingMask = EnterWindowMask | LeaveWindowMask;
constexpr long kForeignMask = ExposureMask | StructureNotifyMask;
constexpr unsigned long kDialogFace = 0xFFFFFF;  // what USER paints a new window with
constexpr unsigned long kOpaque = 0xFF000000;    // alpha, on a 32-bit visual
// A window without a caption of its own is titled, and classed for the window manager's
// resources, after the program as it was called (class: with a capital, as X does).
const char* ProgramName() { return program_invocation_short_name; }
std::string ProgramClass() {
  std::string name = ProgramName();
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

RECT Rect(int x, int y, int width, int height) {
  return RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
              static_cast<int16_t>(y + height)};
}

class X11Display final : public Display {
 public:
  X11Display(const DriverRequest& options, std::unique_ptr<Connection> connection)
      : options_(options),
        connection_(std::move(connection)),
        // A hack takes no text: its keys are the daemon's.
        text_(connection_->X(), options.mode != DriverRequest::Mode::Hack),
        translator_(text_),
        focus_(connection_->X()),
        grabs_(connection_->X()) {
    ::Display* x = connection_->X();
    dialogMode_ = options_.placement == Placement::FullScreen &&
                  options_.mode == DriverRequest::Mode::Dialog;
    if (dialogMode_ && options_.ownedByActiveWindow) {
      dialogOwner_ = x11::ActiveWindowOfTheDesktop(x, connection_->Root());
    }
    switch (options_.placement) {
      case Placement::FullScreen: {
        monitors_ = x11::QueryMonitors(x);
        const x11::Monitor& primary = monitors_.front();
        screen_ = {static_cast<int16_t>(primary.width), static_cast<int16_t>(primary.height)};
        screenOnRoot_ = POINT{static_cast<int16_t>(primary.x), static_cast<int16_t>(primary.y)};
        randrEvents_ = x11::WatchMonitors(x);
        break;
      }
      case Placement::Window:
        screen_ = {options_.width, options_.height};
        screenOnRoot_ = WindowPlace(x);
        break;
      case Placement::ForeignWindow: {
        foreign_ = options_.foreignWindow == DriverRequest::kRootWindow
                       ? connection_->Root()
                       : options_.foreignWindow;
        XWindowAttributes attributes{};
        XGetWindowAttributes(x, foreign_, &attributes);
        screen_ = {static_cast<int16_t>(attributes.width), static_cast<int16_t>(attributes.height)};
        // Our connection's own interest: the daemon's selection stays as it is.
        XSelectInput(x, foreign_, kForeignMask);
        break;
      }
    }
  }

  ~X11Display() override {
    if (!IsForeign()) focus_.GiveBack([this](::Window xid) { return Ours(xid); });
    for (const auto& [xid, window] : registry_) window->Orphan();
    for (::Window blank : blanks_) XDestroyWindow(connection_->X(), blank);
  }

  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  int16_t ScreenWidth() const override { return screen_.x; }
  int16_t ScreenHeight() const override { return screen_.y; }

  uint32_t NowMs() override {
    lastNowMs_ = clock_.NowMs();
    return lastNowMs_;
  }

  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override {
    ::Display* x = connection_->X();
    for (;;) {
      if (TakeTermination(event)) return WaitResult::Event;
      // What Xlib has read already; the socket is read only when poll says it holds
      // something, so that the frame's many looks at the queue cost no system call.
      while (XEventsQueued(x, QueuedAlready) > 0) {
        XEvent xevent;
        XNextEvent(x, &xevent);
        Handle(xevent);
      }
      if (focusChanged_) FollowFocus();
      if (!queue_.empty()) {
        *event = queue_.front();
        queue_.pop_front();
        return WaitResult::Event;
      }
      // A deadline the clock has already passed needs no new look at it.
      if (deadlineMs && *deadlineMs <= lastNowMs_) return WaitResult::Timeout;
      uint32_t now = NowMs();
      if (deadlineMs && now >= *deadlineMs) return WaitResult::Timeout;
      SendBatches();
      if (SendAndRead()) continue;
      pollfd fds[2] = {{ConnectionNumber(x), POLLIN, 0}, {TerminationWakeDescriptor(), POLLIN, 0}};
      int timeout = deadlineMs ? static_cast<int>(*deadlineMs - now) : -1;
      if (std::optional<uint32_t> retry = grabs_.Retry(now)) {
        timeout = timeout < 0 ? static_cast<int>(*retry) : std::min(timeout, static_cast<int>(*retry));
      }
      uint64_t waitStart = options_.showFrameRate ? clock_.NowUs() : 0;
      int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
      if (options_.showFrameRate) meter_.Idle(clock_.NowUs() - waitStart);
      if (ready > 0 && (fds[0].revents & POLLIN) != 0) XEventsQueued(x, QueuedAfterReading);
    }
  }

  std::unique_ptr<DisplayWindow> OpenWindow(HWND handle, const RECT& rect, LPCSTR caption,
                                            DWORD style, DWORD exStyle) override {
    std::unique_ptr<X11Window> window = MakeWindow(handle, rect, caption, style, exStyle);
    // What other programs map or raise over it shows on the root window.
    if ((exStyle & WS_EX_TOPMOST) != 0 && OverDesktop() && !keptOnTop_) {
      keptOnTop_ = true;
      XSelectInput(connection_->X(), connection_->Root(), SubstructureNotifyMask);
    }
    return window;
  }

  // The server keeps the windows' order and pixels itself: what was drawn is sent.
  bool Flush(const std::vector<DisplayWindow*>& /*zOrder*/) override {
    ::Display* x = connection_->X();
    SendBatches();
    if (options_.showFrameRate && Primary() && NextRequest(x) != lastRequest_) DrawFrameRate();
    bool sent = NextRequest(x) != lastRequest_;
    lastRequest_ = NextRequest(x);
    SendAndRead();
    return sent;
  }

  void FrameTicked() override { meter_.Frame(); }

  void SetCursorVisible(bool visible) override {
    cursorVisible_ = visible;
    for (const auto& [xid, window] : registry_) {
      if (window->Owned()) ApplyCursor(xid);
    }
    for (::Window blank : blanks_) ApplyCursor(blank);
  }

  POINT GetCursorPos() override {
    // In hack mode the pointer is the daemon's business: one question, not one a frame.
    if (IsForeign() && cursorKnown_) return cursor_;
    // While the pointer is in a window of the saver's, or the saver holds it, every
    // move comes to it as an event.
    if (cursorFollowed_) return cursor_;
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    X11Window* primary = Primary();
    ::Window relativeTo = primary ? primary->Xid() : connection_->Root();
    XQueryPointer(connection_->X(), relativeTo, &root, &child, &rootX, &rootY, &x, &y, &mask);
    POINT origin = primary ? primary->Origin() : POINT{0, 0};
    cursor_ = POINT{static_cast<int16_t>(x + origin.x), static_cast<int16_t>(y + origin.y)};
    cursorKnown_ = true;
    cursorFollowed_ = OverDesktop() && grabs_.HoldsPointer();
    return cursor_;
  }

  void SetCursorPos(int16_t x, int16_t y) override {
    X11Window* primary = Primary();
    if (!primary || !primary->Owned()) return;  // the pointer belongs to the window's owner
    POINT origin = primary->Origin();
    XWarpPointer(connection_->X(), None, primary->Xid(), 0, 0, 0, 0, x - origin.x, y - origin.y);
    XFlush(connection_->X());
    cursor_ = POINT{x, y};
  }

  void SetTextInput(bool enabled) override { translator_.SetTextInput(enabled); }

  void SetGrab(bool grab) override {
    grab_ = grab;
    ApplyGrab();
  }

  bool IsInteractive() const override { return true; }

 private:
  bool IsForeign() const { return options_.placement == Placement::ForeignWindow; }
  // The saver full screen: every window of ours lies over the desktop, none managed.
  bool OverDesktop() const { return options_.placement == Placement::FullScreen && !dialogMode_; }

  // Where the user asked, side by side as X reads a geometry (an offset from the right or
  // bottom edge puts the window's far edge there); the middle of the primary monitor on a
  // side not given.
  POINT WindowPlace(::Display* x) const {
    const x11::Monitor primary = x11::QueryMonitors(x).front();
    auto place = [](const std::optional<DriverRequest::WindowOffset>& offset, int screenSide,
                    int monitorStart, int monitorSide, int side) {
      if (!offset) return static_cast<int16_t>(monitorStart + std::max(0, monitorSide - side) / 2);
      return static_cast<int16_t>(offset->fromFarEdge ? screenSide - side - offset->pixels : offset->pixels);
    };
    int screen = DefaultScreen(x);
    return POINT{place(options_.windowX, DisplayWidth(x, screen), primary.x, primary.width, options_.width),
                 place(options_.windowY, DisplayHeight(x, screen), primary.y, primary.height, options_.height)};
  }

  // The corner a window manager keeps where the geometry named one.
  int WindowGravity() const {
    bool right = options_.windowX && options_.windowX->fromFarEdge;
    bool bottom = options_.windowY && options_.windowY->fromFarEdge;
    if (right) return bottom ? SouthEastGravity : NorthEastGravity;
    return bottom ? SouthWestGravity : NorthWestGravity;
  }

  std::unique_ptr<X11Window> MakeWindow(HWND handle, const RECT& rect, LPCSTR caption, DWORD style,
                                        DWORD exStyle) {
    bool first = !primaryChosen_;
    if (first && IsForeign()) {
      auto window = std::make_unique<X11Window>(*connection_, registry_, foreign_, handle,
                                                Rect(0, 0, screen_.x, screen_.y), POINT{0, 0},
                                                X11Window::Kind::Foreign);
      ChoosePrimary(*window);
      return window;
    }
    std::string title = first && options_.placement == Placement::Window
                            ? std::string(ProgramName())
                            : winnls::Cp932ToUtf8(caption ? caption : "");
    bool black = first && !dialogMode_;
    ::Window xid = CreateXWindow(rect, OverDesktop(), black, title);
    // A dialog keeps its size: a window manager that maximized it would show what lies
    // beneath in the rest. Until it paints, it shows the colour of a new window's face.
    bool fixedSize = !OverDesktop() && !(first && options_.placement == Placement::Window);
    if (fixedSize) FixSize(xid, rect);
    if (!OverDesktop()) AskDecorations(xid, style, exStyle, fixedSize);
    auto window = std::make_unique<X11Window>(
        *connection_, registry_, xid, handle, rect, screenOnRoot_,
        OverDesktop() ? X11Window::Kind::Over : X11Window::Kind::Managed);
    if (first) {
      ChoosePrimary(*window);
      if (OverDesktop()) BlankOtherMonitors();
    } else if (!OverDesktop()) {
      XSetTransientForHint(connection_->X(), xid, primaryXid_);
    }
    return window;
  }

  ::Window CreateXWindow(const RECT& rect, bool overDesktop, bool black, const std::string& title) {
    ::Display* x = connection_->X();
    XSetWindowAttributes attributes{};
    unsigned long mask = CWColormap | CWBorderPixel | CWEventMask | CWOverrideRedirect;
    attributes.colormap = connection_->Colours();
    attributes.border_pixel = 0;
    attributes.event_mask = kOwnWindowMask | (overDesktop ? kCrossingMask : 0);
    attributes.override_redirect = overDesktop ? True : False;
    if (black) {
      attributes.background_pixel = 0;
      mask |= CWBackPixel;
    }
    int width = std::max(1, rect.right - rect.left);
    int height = std::max(1, rect.bottom - rect.top);
    ::Window xid = XCreateWindow(x, connection_->Root(), screenOnRoot_.x + rect.left,
                                 screenOnRoot_.y + rect.top, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, connection_->Depth(),
                                 InputOutput, connection_->TrueColour(), mask, &attributes);
    if (!overDesktop) Describe(xid, rect, title);
    ApplyCursor(xid);
    return xid;
  }

  // What a window manager reads: the title, the class, the close protocol and the place.
  void Describe(::Window xid, const RECT& rect, const std::string& title) {
    ::Display* x = connection_->X();
    // The dialog stays over its owner, as a window manager keeps a transient; said before
    // the name, by which others find the window.
    if (!primaryChosen_ && dialogOwner_ != None) XSetTransientForHint(x, xid, dialogOwner_);
    XStoreName(x, xid, title.c_str());
    XChangeProperty(x, xid, connection_->WindowName(), connection_->Utf8String(), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    std::string resourceClass = ProgramClass();
    XClassHint classHint{const_cast<char*>(ProgramName()), resourceClass.data()};
    XSetClassHint(x, xid, &classHint);
    Atom protocols[] = {connection_->DeleteWindow()};
    XSetWMProtocols(x, xid, protocols, 1);
    XSizeHints hints{};
    // A place the user gave (-geometry) is one a window manager keeps.
    bool placed = (options_.windowX || options_.windowY) && options_.placement == Placement::Window;
    hints.flags = (placed ? USPosition | PWinGravity : PPosition) | PSize;
    hints.win_gravity = WindowGravity();
    hints.x = screenOnRoot_.x + rect.left;
    hints.y = screenOnRoot_.y + rect.top;
    hints.width = rect.right - rect.left;
    hints.height = rect.bottom - rect.top;
    XSetWMNormalHints(x, xid, &hints);
  }

  // A window that draws its own frame and caption (a dialog, a message box) wants none
  // from the window manager, which would show a second title bar above its own; one of
  // fixed size offers no maximizing or resizing. What a window manager reads of
  // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
  void AskDecorations(::Window xid, DWORD style, DWORD exStyle, bool fixedSize) {
    constexpr long kFunctionsGiven = 1L << 0, kDecorationsGiven = 1L << 1;
    constexpr long kResize = 1L << 1, kMove = 1L << 2, kMinimize = 1L << 3, kMaximize = 1L << 4,
                   kClose = 1L << 5;
    constexpr long kBorder = 1L << 1, kResizeHandle = 1L << 2, kTitle = 1L << 3, kMenu = 1L << 4,
                   kMinimizeButton = 1L << 5, kMaximizeButton = 1L << 6;
    bool ownFrame = (style & (WS_BORDER | WS_DLGFRAME)) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0;
    if (!ownFrame && !fixedSize) return;  // the window manager's own choice
    long functions = kMove | kClose | kMinimize;
    long decorations = kBorder | kTitle | kMenu | kMinimizeButton;
    if (!fixedSize) {
      functions |= kResize | kMaximize;
      decorations |= kResizeHandle | kMaximizeButton;
    }
    // Its own frame has no minimize box either.
    if (ownFrame) {
      decorations = 0;
      functions &= ~kMinimize;
    }
    long hints[5] = {kFunctionsGiven | kDecorationsGiven, functions, decorations, 0, 0};
    ::Display* x = connection_->X();
    Atom motif = XInternAtom(x, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x, xid, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
  }

  void FixSize(::Window xid, const RECT& rect) {
    ::Display* x = connection_->X();
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(x, xid, &hints, &supplied);
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = std::max(1, rect.right - rect.left);
    hints.min_height = hints.max_height = std::max(1, rect.bottom - rect.top);
    XSetWMNormalHints(x, xid, &hints);
    XSetWindowBackground(x, xid, connection_->Depth() == 32 ? kDialogFace | kOpaque : kDialogFace);
  }

  // The screen changed size, or outputs came or went: the saver covers the primary
  // monitor as it is now (USER follows the new size) and blanks the others afresh.
  void FollowMonitors() {
    std::vector<x11::Monitor> now = x11::QueryMonitors(connection_->X());
    if (x11::SameMonitors(now, monitors_)) return;
    monitors_ = std::move(now);
    if (!OverDesktop() || !Primary()) return;
    for (::Window blank : blanks_) XDestroyWindow(connection_->X(), blank);
    blanks_.clear();
    blankOrigins_.clear();
    BlankOtherMonitors();
    const x11::Monitor& primary = monitors_.front();
    POINT size{static_cast<int16_t>(primary.width), static_cast<int16_t>(primary.height)};
    if (size.x == screen_.x && size.y == screen_.y) return;
    screen_ = size;
    InputEvent resized{InputKind::ScreenResized};
    resized.width = size.x;
    resized.height = size.y;
    queue_.push_back(resized);
  }

  // Every other monitor goes black, and input there counts like input on the saver.
  void BlankOtherMonitors() {
    for (size_t i = 1; i < monitors_.size(); ++i) {
      const x11::Monitor& m = monitors_[i];
      RECT onScreen = Rect(m.x - screenOnRoot_.x, m.y - screenOnRoot_.y, m.width, m.height);
      ::Window blank = CreateXWindow(onScreen, true, true, "");
      XSelectInput(connection_->X(), blank, kInputMask | StructureNotifyMask | kCrossingMask);
      XMapRaised(connection_->X(), blank);
      blanks_.push_back(blank);
      blankOrigins_.push_back(POINT{onScreen.left, onScreen.top});
    }
  }

  void ApplyCursor(::Window xid) {
    if (cursorVisible_) {
      XUndefineCursor(connection_->X(), xid);
    } else {
      XDefineCursor(connection_->X(), xid, connection_->Invisible());
    }
  }

  // Only the full-screen saver grabs: a dialog window of its own must not hold the desktop.
  void ApplyGrab() {
    cursorFollowed_ = false;  // asked again once the grab holds
    X11Window* primary = Primary();
    if (!primary || !primary->Owned() || dialogMode_) return;
    if (grab_) {
      grabs_.Hold(primary->Xid());
    } else {
      grabs_.Release();
    }
  }

  // Over every frame, in the bottom-left corner as hacks show it.
  void DrawFrameRate() {
    meter_.Update(clock_.NowUs());
    const Surface& overlay = overlay_.Render(meter_.Text());
    XImage* image = XCreateImage(connection_->X(), connection_->TrueColour(), connection_->Depth(),
                                 ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(overlay.pixels.data())),
                                 static_cast<unsigned>(overlay.width),
                                 static_cast<unsigned>(overlay.height), 32, overlay.width * 4);
    if (!image) return;
    X11Window* primary = Primary();
    int top = primary->DeviceHeight() - overlay.height;
    primary->PutImage(image, 0, 0, 0, top, overlay.width, overlay.height);
    image->data = nullptr;
    XDestroyImage(image);
  }

  void SendBatches() {
    for (const auto& [xid, window] : registry_) window->Send();
  }

  // Writes what Xlib holds, when it holds anything new, and reads what came meanwhile:
  // writing may read what the server sent, after which the socket shows nothing to
  // poll. Once written and read, waiting needs neither again, so that a frame costs one
  // write and the reads after it. True when events came in.
  bool SendAndRead() {
    ::Display* x = connection_->X();
    if (NextRequest(x) == sentRequest_) return false;
    XFlush(x);
    sentRequest_ = NextRequest(x);
    return XEventsQueued(x, QueuedAlready) > 0;
  }

  void ChoosePrimary(const X11Window& window) {
    primaryChosen_ = true;
    primaryXid_ = window.Xid();
  }

  // The first window, while it lives (USER destroys it with its window).
  X11Window* Primary() const { return primaryChosen_ ? Find(primaryXid_) : nullptr; }

  X11Window* Find(::Window xid) const {
    auto it = registry_.find(xid);
    return it == registry_.end() ? nullptr : it->second;
  }

  // Where input on a window of ours lands on the screen; false for windows that take none.
  bool InputOrigin(::Window xid, POINT* origin) const {
    if (IsForeign()) return false;  // the daemon watches input; we never end on it
    if (X11Window* window = Find(xid)) {
      *origin = window->Origin();
      return true;
    }
    for (size_t i = 0; i < blanks_.size(); ++i) {
      if (blanks_[i] == xid) {
        *origin = blankOrigins_[i];
        return true;
      }
    }
    return false;
  }

  void Handle(XEvent& event) {
    if (OverDesktop()) FollowPointer(event);
    if (translator_.TextInputOn() && text_.Filter(event)) return;
    if (x11::TakeMonitorChange(event, randrEvents_)) {
      FollowMonitors();
      return;
    }
    if (keptOnTop_ && event.xany.window == connection_->Root()) {
      if (event.type == MapNotify || event.type == ConfigureNotify) KeepOnTop();
      return;
    }
    switch (event.type) {
      case Expose:
        Exposed(event.xexpose);
        return;
      case ConfigureNotify:
        Configured(event.xconfigure);
        return;
      case UnmapNotify:
        focusChanged_ = true;  // a window of ours that hid may have had the keyboard
        cursorFollowed_ = false;  // and the server ends a grab whose window hides
        return;
      case DestroyNotify:
        focusChanged_ = true;
        text_.Forget(event.xdestroywindow.window);
        if (IsForeign() && event.xdestroywindow.window == foreign_) ForeignGone();
        return;
      case MapNotify:
        Mapped(event.xmap.window);
        return;
      case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);  // keys look up their symbols afresh
        return;
      case FocusIn:
      case FocusOut:
        focusChanged_ = true;
        return;
      case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == connection_->DeleteWindow() &&
            Find(event.xclient.window)) {
          // A preview window the user closes ends the run, as a signal does; a window of
          // the program's (its dialogs) is asked to close as Windows asks it.
          bool preview = options_.placement == Placement::Window && Find(event.xclient.window) == Primary();
          queue_.push_back(InputEvent{preview ? InputKind::Terminate : InputKind::CloseRequest});
        }
        return;
      default:
        break;
    }
    POINT origin{0, 0};
    if (!InputOrigin(event.xany.window, &origin)) return;
    std::vector<InputEvent> input;
    translator_.Translate(event, origin, &input);
    // Another monitor lies off the screen, where no window of the program is: its
    // input lands on the screen's nearest edge, over the saver, which it must reach.
    if (!Find(event.xany.window)) {
      for (InputEvent& e : input) {
        e.x = std::clamp<int16_t>(e.x, 0, static_cast<int16_t>(screen_.x - 1));
        e.y = std::clamp<int16_t>(e.y, 0, static_cast<int16_t>(screen_.y - 1));
      }
    }
    for (const InputEvent& e : input) {
      bool moves = e.kind == InputKind::MouseMove || e.kind == InputKind::ButtonDown ||
                   e.kind == InputKind::ButtonUp;
      if (!moves) {
        queue_.push_back(e);
        continue;
      }
      // The pointer that comes back over the saver from a window of ours that went (a
      // dialog) arrives where it was last seen: no move.
      POINT at{e.x, e.y};
      if (event.type == EnterNotify && pointerTold_ && at.x == pointerToldAt_.x &&
          at.y == pointerToldAt_.y) {
        continue;
      }
      pointerTold_ = true;
      pointerToldAt_ = at;
      queue_.push_back(e);
    }
  }

  // Where the pointer went, in screen coordinates (the saver's windows lie where the
  // screen puts them), and whether its moves still come.
  void FollowPointer(const XEvent& event) {
    int rootX = 0;
    int rootY = 0;
    switch (event.type) {
      case MotionNotify:
        rootX = event.xmotion.x_root;
        rootY = event.xmotion.y_root;
        break;
      case ButtonPress:
      case ButtonRelease:
        rootX = event.xbutton.x_root;
        rootY = event.xbutton.y_root;
        break;
      case EnterNotify:
        rootX = event.xcrossing.x_root;
        rootY = event.xcrossing.y_root;
        cursorFollowed_ = true;
        cursorKnown_ = true;
        break;
      case LeaveNotify:
        cursorFollowed_ = false;
        return;
      default:
        return;
    }
    if (!cursorFollowed_) return;
    cursor_ = POINT{static_cast<int16_t>(rootX - screenOnRoot_.x),
                    static_cast<int16_t>(rootY - screenOnRoot_.y)};
  }

  void Exposed(const XExposeEvent& expose) {
    X11Window* window = Find(expose.window);
    if (!window) return;
    window->Exposed();
    RECT area = Rect(expose.x, expose.y, expose.width, expose.height);
    InputEvent exposed{InputKind::Exposed};
    exposed.window = window->Handle();
    exposed.x = area.left;
    exposed.y = area.top;
    exposed.width = static_cast<int16_t>(expose.width);
    exposed.height = static_cast<int16_t>(expose.height);
    queue_.push_back(exposed);
  }

  // The foreign window, or the preview window the user resized, sets the screen's size.
  void Configured(const XConfigureEvent& configure) {
    X11Window* window = Find(configure.window);
    if (window) FollowManagersMove(*window);
    if (!window || window != Primary() || dialogMode_ || OverDesktop()) return;
    int16_t width = static_cast<int16_t>(configure.width);
    int16_t height = static_cast<int16_t>(configure.height);
    if (width == window->DeviceWidth() && height == window->DeviceHeight() &&
        width == screen_.x && height == screen_.y) {
      return;
    }
    window->Resized(width, height);
    if (width == screen_.x && height == screen_.y) return;
    screen_ = {width, height};
    InputEvent resized{InputKind::ScreenResized};
    resized.width = width;
    resized.height = height;
    queue_.push_back(resized);
  }

  // A window manager moved a window of ours (the user dragged its caption): USER hears
  // of it, so that what it places by the window (its system menu, a dialog it owns)
  // goes where the window is now. Where no manager moves windows, the moves are our own.
  void FollowManagersMove(X11Window& window) {
    ::Display* x = connection_->X();
    int rootX = 0, rootY = 0;
    ::Window child = None;
    if (!window.ManagedAndShown() || !x11::ManagerMovesWindows(x) ||
        !XTranslateCoordinates(x, window.Xid(), connection_->Root(), 0, 0, &rootX, &rootY, &child)) {
      return;
    }
    POINT at{static_cast<int16_t>(rootX - screenOnRoot_.x), static_cast<int16_t>(rootY - screenOnRoot_.y)};
    if (!window.MovedByManager(at)) return;
    InputEvent moved{InputKind::Moved};
    moved.window = window.Handle();
    moved.x = at.x;
    moved.y = at.y;
    queue_.push_back(moved);
  }

  bool Shows(::Window xid) const {
    X11Window* window = Find(xid);
    return window != nullptr && window->Visible();
  }

  bool Ours(::Window xid) const {
    return Find(xid) != nullptr || std::find(blanks_.begin(), blanks_.end(), xid) != blanks_.end();
  }

  // A topmost window of the saver stays over what other programs map or raise on the
  // desktop: no window manager keeps override-redirect windows in order. Ours keep their
  // order among themselves, so that the saver's dialogs stay over it, and once they are
  // on top the restacking they cause asks for none.
  void KeepOnTop() {
    ::Display* x = connection_->X();
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x, connection_->Root(), &root, &parent, &children, &count)) return;
    std::vector<::Window> ours;  // bottom to top
    bool otherAbove = false;
    for (unsigned int i = 0; i < count; ++i) {
      if (Ours(children[i])) {
        ours.push_back(children[i]);
      } else if (!ours.empty()) {
        otherAbove = true;
      }
    }
    if (children) XFree(children);
    if (!otherAbove) return;
    for (::Window xid : ours) XRaiseWindow(x, xid);
  }

  void ForeignGone() {
    if (foreignGone_) return;
    foreignGone_ = true;
    queue_.push_back(InputEvent{InputKind::Terminate});
  }

  // A window of ours that appears takes the keyboard: the saver's windows lie over the
  // desktop where no window manager hands it out. The grab waits for the saver too.
  void Mapped(::Window xid) {
    X11Window* window = Find(xid);
    if (!window || !window->Owned()) return;
    focus_.Take(xid);
    if (window == Primary()) ApplyGrab();
  }

  // Focus moving between windows of ours is no change for the program.
  void FollowFocus() {
    focusChanged_ = false;
    if (IsForeign()) return;
    focus_.TakeBack(OverDesktop(), [this](::Window xid) { return Shows(xid); },
                    [this](::Window xid) { return Ours(xid); });
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection_->X(), &focus, &revert);
    bool ours = Ours(focus);
    if (ours == focused_) return;
    focused_ = ours;
    queue_.push_back(InputEvent{ours ? InputKind::FocusGained : InputKind::FocusLost});
  }

  DriverRequest options_;
  std::unique_ptr<Connection> connection_;
  ServerClock clock_;
  POINT screen_{0, 0};  // width, height
  POINT screenOnRoot_{0, 0};
  std::vector<x11::Monitor> monitors_;
  int randrEvents_ = -1;  // RandR's first event type, while /s follows the monitors
  ::Window foreign_ = 0;
  bool foreignGone_ = false;

  x11::WindowRegistry registry_;
  bool primaryChosen_ = false;  // the first window: the saver, dialog or preview
  ::Window primaryXid_ = 0;
  std::vector<::Window> blanks_;
  std::vector<POINT> blankOrigins_;
  bool dialogMode_ = false;  // the configuration dialog, in a managed window
  ::Window dialogOwner_ = None;  // another program's window the dialog belongs to
  bool keptOnTop_ = false;  // a topmost saver window watches the root's children

  x11::TextInput text_;
  x11::InputTranslator translator_;
  x11::FocusKeeper focus_;
  x11::GrabKeeper grabs_;
  std::deque<InputEvent> queue_;
  bool cursorVisible_ = true;
  POINT cursor_{0, 0};
  // Where the last pointer event put the pointer.
  bool pointerTold_ = false;
  POINT pointerToldAt_{0, 0};
  bool cursorKnown_ = false;
  bool cursorFollowed_ = false;  // cursor_ asked while the grab held, and kept since
  bool grab_ = false;
  bool focused_ = false;
  bool focusChanged_ = false;

  FrameRateMeter meter_;
  FrameRateOverlay overlay_;
  unsigned long lastRequest_ = 0;
  unsigned long sentRequest_ = 0;  // the next request when Xlib last wrote and read
  uint32_t lastNowMs_ = 0;         // the clock as last read
};

}  // namespace

std::unique_ptr<Display> OpenX11Display(const DriverRequest& options, std::string* error) {
  std::unique_ptr<Connection> connection = Connection::Open(options.displayName, error);
  if (!connection) return nullptr;
  x11::InstallQuietErrorHandler();
  if (options.placement == Placement::ForeignWindow &&
      options.foreignWindow != DriverRequest::kRootWindow) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(connection->X(), options.foreignWindow, &attributes) ||
        x11::TakeVanished(options.foreignWindow)) {
      // In hexadecimal, as X tools (xwininfo, the daemon's log) name windows.
      char id[32];
      std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(options.foreignWindow));
      *error = std::string("cannot open X11 window ") + id + ": there is no such window";
      return nullptr;
    }
  }
  InstallTerminationHandlers();
  return std::make_unique<X11Display>(options, std::move(connection));
}

}  // namespace win16
