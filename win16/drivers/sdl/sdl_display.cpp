#include "win16/drivers/sdl/sdl_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

#include "win16/drivers/kit/changed_tiles.h"
#include "win16/drivers/kit/cp932_text.h"
#include "win16/drivers/kit/desktop_clock.h"
#include "win16/drivers/sdl/foreign_window.h"
#include "win16/drivers/kit/frame_rate_overlay.h"
#include "win16/drivers/sdl/sdl_events.h"
#include "win16/display/termination_signals.h"

namespace win16 {
namespace {

// The longest a wait sleeps in one go, so that a signal that lands just before the
// wait starts is still seen quickly.
constexpr uint32_t kWaitSliceMs = 250;
// How often a foreign window's size is asked for: SDL reports no events for it.
constexpr uint32_t kForeignSizePollMs = 200;
constexpr int kFallbackRefreshHz = 60;
// Beyond this many separate rectangles one bounding rectangle is cheaper to send.
constexpr size_t kMaxPendingRects = 128;
// What changed is looked for in tiles of this many pixels square.
constexpr int kTileSize = 32;

// Our pixel layout, 0x00RRGGBB in 32 bits.
constexpr uint32_t kScreenFormat = SDL_PIXELFORMAT_RGB888;

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect result;
  if (!SDL_IntersectRect(&a, &b, &result)) return SDL_Rect{0, 0, 0, 0};
  return result;
}

class SdlDisplay final : public Display {
 public:
  SdlDisplay(const DesktopRequest& options, std::optional<ForeignWindow> foreign)
      : options_(options), foreign_(std::move(foreign)) {
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) {
      refreshMs_ = static_cast<uint32_t>(1000 / mode.refresh_rate);
    }
    switch (options_.placement) {
      case DesktopRequest::Placement::FullScreen: {
        SDL_Rect bounds = PrimaryBounds();
        screen_ = {static_cast<int16_t>(bounds.w), static_cast<int16_t>(bounds.h)};
        break;  // the window waits for the first top-level window
      }
      case DesktopRequest::Placement::Window:
        screen_ = {options_.width, options_.height};
        CreatePreviewWindow();
        break;
      case DesktopRequest::Placement::ForeignWindow:
        screen_ = *foreign_->QuerySize();
        CreateForeignWindow();
        break;
    }
  }

  ~SdlDisplay() override {
    DestroyWindows();
    SDL_Quit();
  }

  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  int16_t ScreenWidth() const override { return screen_.width; }
  int16_t ScreenHeight() const override { return screen_.height; }

  uint32_t NowMs() override { return clock_.NowMs(); }

  WaitResult WaitEvent(InputEvent* event, std::optional<uint32_t> deadlineMs) override {
    for (;;) {
      if (TakeTermination(event)) return WaitResult::Event;
      if (!queue_.empty()) {
        *event = queue_.front();
        queue_.pop_front();
        return WaitResult::Event;
      }
      uint32_t now = NowMs();
      if (foreign_ && now >= nextSizePollMs_) {
        nextSizePollMs_ = now + kForeignSizePollMs;
        FollowForeignWindow();
        continue;
      }
      if (!pending_.empty() && now >= nextFlushMs_) Flush(now);
      if (deadlineMs && now >= *deadlineMs) return WaitResult::Timeout;

      uint32_t wakeAt = now + kWaitSliceMs;
      if (deadlineMs) wakeAt = std::min(wakeAt, *deadlineMs);
      if (!pending_.empty()) wakeAt = std::min(wakeAt, nextFlushMs_);
      if (foreign_) wakeAt = std::min(wakeAt, nextSizePollMs_);
      SDL_Event sdlEvent;
      uint64_t waitStart = clock_.NowUs();
      bool got = SDL_WaitEventTimeout(&sdlEvent, static_cast<int>(wakeAt - now)) != 0;
      meter_.Idle(clock_.NowUs() - waitStart);
      if (got) Handle(sdlEvent);
      // A new window surface starts empty: fill it now rather than at the next frame,
      // which for a dialog may never come.
      if (needFullCopy_ && lastScreen_ && target_) CopyWhole(*lastScreen_);
    }
  }

  void Present(const Surface& screen, const std::vector<RECT>& dirty) override {
    EnsureWindow();
    lastScreen_ = &screen;
    if (!target_) return;
    if (needFullCopy_) {
      CopyWhole(screen);
    } else {
      for (const RECT& r : dirty) {
        CopyToWindow(screen, SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}, true);
      }
    }
    if (options_.showFrameRate) DrawFrameRate();
    uint32_t now = NowMs();
    if (!pending_.empty() && now >= nextFlushMs_) Flush(now);
  }

  void SetCursorVisible(bool visible) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  POINT GetCursorPos() override {
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_Point origin = WindowDesktopOrigin();
    return POINT{static_cast<int16_t>(x - origin.x + viewOrigin_.x),
                 static_cast<int16_t>(y - origin.y + viewOrigin_.y)};
  }

  void SetCursorPos(int16_t x, int16_t y) override {
    if (IsForeign()) return;  // the pointer belongs to the window's owner
    if (primary_) {
      SDL_WarpMouseInWindow(primary_, x - viewOrigin_.x, y - viewOrigin_.y);
    } else {
      SDL_Point origin = WindowDesktopOrigin();
      SDL_WarpMouseGlobal(origin.x + x, origin.y + y);
    }
  }

  void SetTextInput(bool enabled) override {
    translator_.SetTextInput(enabled);
    if (enabled) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }

  void SetGrab(bool grab) override {
    grab_ = grab;
    ApplyGrab();
  }

  bool IsInteractive() const override { return true; }

  void FirstWindowShown(const RECT& rect, LPCSTR caption, DWORD style) override {
    if (primary_ || options_.placement != DesktopRequest::Placement::FullScreen) return;
    if ((style & WS_CAPTION) == WS_CAPTION) {
      CreateDialogWindow(rect, caption ? caption : "");
    } else {
      CreateFullScreenWindows();
    }
  }

 private:
  // Over every frame, in the bottom-left corner as hacks show it.
  void DrawFrameRate() {
    meter_.Frame();
    meter_.Update(clock_.NowUs());
    const Surface& overlay = overlay_.Render(meter_.Text());
    int top = target_->h - overlay.height;
    SDL_Rect box = Intersect(SDL_Rect{0, top, overlay.width, overlay.height},
                             SDL_Rect{0, 0, target_->w, target_->h});
    if (box.w <= 0 || box.h <= 0) return;
    const uint32_t* src = overlay.pixels.data() + static_cast<size_t>(box.y - top) * overlay.width;
    auto* dst = static_cast<uint8_t*>(target_->pixels) + box.y * target_->pitch;
    SDL_ConvertPixels(box.w, box.h, kScreenFormat, src, overlay.width * 4, target_->format->format,
                      dst, target_->pitch);
    AddPending(box);
  }

  bool IsForeign() const {
    return options_.placement == DesktopRequest::Placement::ForeignWindow;
  }

  static SDL_Rect PrimaryBounds() {
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    return bounds;
  }

  // Where the primary window's top-left pixel lies on the desktop.
  SDL_Point WindowDesktopOrigin() const {
    bool fullScreen = options_.placement == DesktopRequest::Placement::FullScreen;
    if (!primary_ || (fullScreen && !dialogMode_)) {
      SDL_Rect bounds = PrimaryBounds();
      return SDL_Point{bounds.x, bounds.y};
    }
    SDL_Point origin{0, 0};
    SDL_GetWindowPosition(primary_, &origin.x, &origin.y);
    return origin;
  }

  void EnsureWindow() {
    if (!primary_) CreateFullScreenWindows();
  }

  void CreateFullScreenWindows() {
    SDL_Rect bounds = PrimaryBounds();
    primary_ = SDL_CreateWindow("nightfog", bounds.x, bounds.y, bounds.w, bounds.h,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_ALWAYS_ON_TOP |
                                    SDL_WINDOW_BORDERLESS);
    if (!primary_) return;
    SDL_RaiseWindow(primary_);
    Adopt(primary_, POINT{0, 0});
    // Every other monitor goes black, and input there counts like input on the saver.
    for (int i = 1; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect other;
      if (SDL_GetDisplayBounds(i, &other) != 0) continue;
      SDL_Window* blank = SDL_CreateWindow("", other.x, other.y, other.w, other.h,
                                           SDL_WINDOW_FULLSCREEN_DESKTOP |
                                               SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_BORDERLESS);
      if (!blank) continue;
      blanks_.push_back(blank);
      places_.places.push_back({SDL_GetWindowID(blank),
                                POINT{static_cast<int16_t>(other.x - bounds.x),
                                      static_cast<int16_t>(other.y - bounds.y)}});
      PaintBlack(blank);
    }
  }

  void CreateDialogWindow(const RECT& rect, LPCSTR caption) {
    dialogMode_ = true;
    primary_ = SDL_CreateWindow(Utf8FromCp932(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, std::max(1, rect.right - rect.left),
                                std::max(1, rect.bottom - rect.top), 0);
    if (primary_) Adopt(primary_, POINT{rect.left, rect.top});
  }

  void CreatePreviewWindow() {
    primary_ = SDL_CreateWindow("nightfog", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options_.width, options_.height, SDL_WINDOW_RESIZABLE);
    if (primary_) Adopt(primary_, POINT{0, 0});
  }

  void CreateForeignWindow() {
    primary_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(foreign_->Xid()));
    if (!primary_) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(primary_, &info) && info.subsystem == SDL_SYSWM_X11) {
      foreign_->SelectNoInput(info.info.x11.display);
    }
    // Not adopted into places_: nothing that arrives for it counts as input.
    places_.primaryId = 0;
    FetchSurface();
  }

  void Adopt(SDL_Window* window, POINT origin) {
    viewOrigin_ = origin;
    places_.primaryId = SDL_GetWindowID(window);
    places_.places.push_back({places_.primaryId, origin});
    ApplyGrab();
    FetchSurface();
  }

  void DestroyWindows() {
    for (SDL_Window* blank : blanks_) SDL_DestroyWindow(blank);
    blanks_.clear();
    if (primary_) SDL_DestroyWindow(primary_);
    primary_ = nullptr;
    target_ = nullptr;
    places_ = {};
  }

  static void PaintBlack(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
  }

  // Only the full-screen saver grabs: a dialog window of its own must not hold the desktop.
  void ApplyGrab() {
    if (!primary_ || IsForeign() || dialogMode_) return;
    SDL_SetWindowKeyboardGrab(primary_, grab_ ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowMouseGrab(primary_, grab_ ? SDL_TRUE : SDL_FALSE);
  }

  // The window's surface is new after creation and after every size change: whatever
  // it held is gone, so the next present copies the whole view.
  void FetchSurface() {
    target_ = primary_ ? SDL_GetWindowSurface(primary_) : nullptr;
    needFullCopy_ = true;
    pending_.clear();
  }

  void CopyWhole(const Surface& screen) {
    CopyToWindow(screen, SDL_Rect{0, 0, screen.width, screen.height}, false);
    needFullCopy_ = false;
  }

  // Copies one screen rectangle into the window's surface and notes it for the next
  // flush: only the tiles that differ from what the window shows, unless the window's
  // contents are lost anyway.
  void CopyToWindow(const Surface& screen, const SDL_Rect& screenRect, bool onlyChanges) {
    SDL_Rect onScreen = Intersect(screenRect, SDL_Rect{0, 0, screen.width, screen.height});
    SDL_Rect view{viewOrigin_.x, viewOrigin_.y, target_->w, target_->h};
    SDL_Rect r = Intersect(onScreen, view);
    if (r.w <= 0 || r.h <= 0) return;
    const uint32_t* src = screen.pixels.data() + static_cast<size_t>(r.y) * screen.width + r.x;
    auto* dst = static_cast<uint8_t*>(target_->pixels) + (r.y - view.y) * target_->pitch +
                (r.x - view.x) * target_->format->BytesPerPixel;
    SDL_Rect inWindow{r.x - view.x, r.y - view.y, r.w, r.h};
    if (target_->format->format != kScreenFormat) {
      SDL_ConvertPixels(r.w, r.h, kScreenFormat, src, screen.width * 4, target_->format->format,
                        dst, target_->pitch);
      AddPending(inWindow);
      return;
    }
    int dstPitch = target_->pitch / 4;
    auto* dstPixels = reinterpret_cast<uint32_t*>(dst);
    std::vector<PixelRect> parts{PixelRect{0, 0, r.w, r.h}};
    if (onlyChanges) {
      parts = FindChangedTiles(PixelView{src, screen.width}, PixelView{dstPixels, dstPitch},
                               PixelRect{0, 0, r.w, r.h}, kTileSize);
    }
    for (const PixelRect& part : parts) {
      for (int row = part.y; row < part.y + part.h; ++row) {
        std::memcpy(dstPixels + static_cast<ptrdiff_t>(row) * dstPitch + part.x,
                    src + static_cast<size_t>(row) * screen.width + part.x,
                    static_cast<size_t>(part.w) * 4);
      }
      AddPending(SDL_Rect{inWindow.x + part.x, inWindow.y + part.y, part.w, part.h});
    }
  }

  void AddPending(const SDL_Rect& r) {
    if (pending_.size() < kMaxPendingRects) {
      pending_.push_back(r);
      return;
    }
    SDL_Rect all = pending_.front();
    for (const SDL_Rect& p : pending_) SDL_UnionRect(&all, &p, &all);
    SDL_UnionRect(&all, &r, &all);
    pending_.assign(1, all);
  }

  // Sends what changed to the desktop, at most once per display refresh.
  void Flush(uint32_t now) {
    if (primary_ && !pending_.empty()) {
      SDL_UpdateWindowSurfaceRects(primary_, pending_.data(), static_cast<int>(pending_.size()));
    }
    pending_.clear();
    nextFlushMs_ = now + refreshMs_;
  }

  void Handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window);
    if (IsForeign()) return;  // the daemon watches input; we never end on it
    std::vector<InputEvent> input;
    translator_.Translate(event, places_, &input);
    queue_.insert(queue_.end(), input.begin(), input.end());
  }

  void HandleWindowEvent(const SDL_WindowEvent& window) {
    if (primary_ && window.windowID == SDL_GetWindowID(primary_)) {
      if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        FetchSurface();
        if (!dialogMode_ && !IsForeign()) ScreenChanged(WindowSize{
            static_cast<int16_t>(window.data1), static_cast<int16_t>(window.data2)});
      } else if (window.event == SDL_WINDOWEVENT_EXPOSED && target_) {
        SDL_UpdateWindowSurface(primary_);
      }
      return;
    }
    if (window.event == SDL_WINDOWEVENT_EXPOSED || window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      for (SDL_Window* blank : blanks_) {
        if (SDL_GetWindowID(blank) == window.windowID) PaintBlack(blank);
      }
    }
  }

  void ScreenChanged(WindowSize size) {
    if (size == screen_) return;
    screen_ = size;
    InputEvent resized{InputKind::ScreenResized};
    resized.width = size.width;
    resized.height = size.height;
    queue_.push_back(resized);
  }

  // A foreign window that changed size gets a new SDL window: SDL cannot resize the
  // framebuffer of a window it did not create. One that is gone ends the run.
  void FollowForeignWindow() {
    std::optional<WindowSize> size = foreign_->QuerySize();
    if (!size) {
      if (!foreignGone_) queue_.push_back(InputEvent{InputKind::Terminate});
      foreignGone_ = true;
      return;
    }
    if (*size == screen_) return;
    DestroyWindows();
    CreateForeignWindow();
    ScreenChanged(*size);
  }

  DesktopRequest options_;
  std::optional<ForeignWindow> foreign_;
  DesktopClock clock_;
  WindowSize screen_{0, 0};

  SDL_Window* primary_ = nullptr;
  std::vector<SDL_Window*> blanks_;
  SDL_Surface* target_ = nullptr;
  const Surface* lastScreen_ = nullptr;  // USER's composed screen, alive while we are
  SdlWindowPlaces places_;
  SdlEventTranslator translator_;
  POINT viewOrigin_{0, 0};  // the screen point at the primary window's top-left pixel
  bool dialogMode_ = false;
  bool needFullCopy_ = true;
  bool grab_ = false;
  bool foreignGone_ = false;

  FrameRateMeter meter_;
  FrameRateOverlay overlay_;
  std::vector<SDL_Rect> pending_;
  uint32_t refreshMs_ = 1000 / kFallbackRefreshHz;
  uint32_t nextFlushMs_ = 0;
  uint32_t nextSizePollMs_ = 0;
  std::deque<InputEvent> queue_;
};

}  // namespace

std::unique_ptr<Display> OpenSdlDisplay(const DesktopRequest& options, std::string* error) {
  // Without this SDL loads OpenGL and a software rasteriser just to show a framebuffer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Signals and the close request are ours to turn into messages.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A screen saver must not keep the desktop's own saver or locker from starting, and
  // must not shrink when a dialog takes the focus.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
  // A click that activates the window is still a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

  std::optional<ForeignWindow> foreign;
  if (options.placement == DesktopRequest::Placement::ForeignWindow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");  // an XID means nothing to other drivers
    foreign = ForeignWindow::Open(options.foreignWindow);
    if (!foreign) {
      *error = options.foreignWindow == ForeignWindow::kRootWindow
                   ? std::string("cannot open the X11 root window")
                   : "cannot open X11 window " + std::to_string(options.foreignWindow);
      return nullptr;
    }
  }
  // A desktop is one that $DISPLAY or $WAYLAND_DISPLAY names, or a driver the user
  // chose. SDL would otherwise settle for its offscreen driver and show nothing.
  const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
  if (!chosenDriver && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    *error = "no desktop: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return nullptr;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    *error = SDL_GetError();
    return nullptr;
  }
  std::string driver = SDL_GetCurrentVideoDriver();
  if (!chosenDriver && (driver == "offscreen" || driver == "dummy")) {
    SDL_Quit();
    *error = "no desktop: SDL found only its " + driver + " driver";
    return nullptr;
  }
  if (driver == "x11") EndProcessWhenTheXServerGoes();
  InstallTerminationHandlers();
  auto display = std::make_unique<SdlDisplay>(options, std::move(foreign));
  return display;
}

}  // namespace win16
