/*
 * Gives each window a device in the compositor's memory, and on each flush hands the recomposed
 * screen to the single-picture display beneath.
 */
#include "win16/display/composing_display.h"

namespace win16 {

// The raw pointer and pixel order are read before the move, which runs last because screen_ is
// declared after compositor_.
ComposingDisplay::ComposingDisplay(std::unique_ptr<ScreenDisplay> screen)
    : ServicesOf(screen.get()), compositor_(screen->PixelOrder()), screen_(std::move(screen)) {
  compositor_.OnFirstShown(
      [this](const RECT& rect, LPCSTR caption) { screen_->FirstWindowShown(rect, caption); });
}

// The callback reaches screen_, which is destroyed before compositor_.
ComposingDisplay::~ComposingDisplay() { compositor_.OnFirstShown(nullptr); }

std::unique_ptr<DisplayWindow> ComposingDisplay::OpenWindow(HWND, const RECT& rect,
                                                            LPCSTR caption, DWORD, DWORD) {
  return compositor_.OpenWindow(rect, caption);
}

bool ComposingDisplay::Flush(const std::vector<DisplayWindow*>& zOrder) {
  if (!compositor_.Compose(zOrder, screen_->ScreenWidth(), screen_->ScreenHeight(), &dirty_)) {
    return false;
  }
  screen_->Present(compositor_.Screen(), dirty_);
  return true;
}

std::unique_ptr<Display> ComposeOnto(std::unique_ptr<ScreenDisplay> screen) {
  return std::make_unique<ComposingDisplay>(std::move(screen));
}

}  // namespace win16
