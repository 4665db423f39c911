// The non-client look of every window: a black border; a modal frame of a black
// outline, a band in the caption colour and a black inner line; a caption bar (navy
// with white centred text when active, white with black text when not) with the
// system-menu box at its left and a black line under it.
#include "win16/user/dialog_internal.h"
#include "win16/user/look.h"
#include "win16/rect.h"
#include "win16/user/system_menu.h"
#include "win16/user/window_internal.h"

namespace win16::user {
namespace {

using namespace look;

constexpr short kCaptionBarHeight = kCaptionHeight - 1;  // the line under it takes the last pixel
constexpr short kSystemBoxWidth = kCaptionBarHeight;

// The bar drawn in the system-menu box: a black outline with a white inside and a
// dark-grey shadow under and to the right of it.
constexpr short kBarWidth = 12;
constexpr short kBarHeight = 5;

struct CaptionColours {
  COLORREF bar;
  COLORREF text;
};

CaptionColours ColoursOf(bool active) {
  return active ? CaptionColours{kActiveCaption, kActiveCaptionText}
                : CaptionColours{kInactiveCaption, kInactiveCaptionText};
}

bool HasCaption(const Window& window) { return (window.style & WS_CAPTION) == WS_CAPTION; }

RECT CaptionBar(const Window& window) {
  Insets insets = NonClientInsets(window.style, window.exStyle);
  short width = Width(window.rect);
  return RECT{insets.left, insets.left, static_cast<int16_t>(width - insets.right),
              static_cast<int16_t>(insets.left + kCaptionBarHeight)};
}

void PaintModalFrame(HDC dc, const RECT& whole, COLORREF band) {
  Outline(dc, whole, kFrame);
  for (short inset = 1; inset < kDialogFrameWidth - 1; ++inset) {
    Outline(dc, Inflate(whole, static_cast<short>(-inset), static_cast<short>(-inset)), band);
  }
  short inner = kDialogFrameWidth - 1;
  Outline(dc, Inflate(whole, static_cast<short>(-inner), static_cast<short>(-inner)), kFrame);
}

void PaintSystemBox(HDC dc, const RECT& box) {
  Fill(dc, box, kButtonFace);
  VerticalLine(dc, static_cast<short>(box.right), box.top, box.bottom, kFrame);
  short left = static_cast<short>(box.left + (Width(box) - kBarWidth) / 2);
  short top = static_cast<short>(box.top + (Height(box) - kBarHeight) / 2);
  RECT bar{left, top, static_cast<int16_t>(left + kBarWidth), static_cast<int16_t>(top + kBarHeight)};
  Fill(dc, Offset(bar, 1, 1), kButtonShadow);
  Fill(dc, bar, kButtonHighlight);
  Outline(dc, bar, kFrame);
}

void PaintCaption(HDC dc, const Window& window, bool active) {
  RECT bar = CaptionBar(window);
  CaptionColours colours = ColoursOf(active);
  Fill(dc, bar, colours.bar);
  HorizontalLine(dc, bar.left, bar.right, bar.bottom, kFrame);
  RECT textArea = bar;
  if (window.style & WS_SYSMENU) {
    RECT box = SystemMenuBox(window.handle);
    PaintSystemBox(dc, box);
    textArea.left = static_cast<int16_t>(box.right + 1);
  }
  Text(dc, window.text.c_str(), -1, textArea, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colours.text);
}

}  // namespace

void PaintNonClientArea(HWND handle, HDC dc, bool active) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return;
  Insets insets = NonClientInsets(window->style, window->exStyle);
  RECT whole{0, 0, Width(window->rect), Height(window->rect)};
  if (insets.left == kDialogFrameWidth) {
    PaintModalFrame(dc, whole, ColoursOf(active).bar);
  } else if (insets.left == kBorderWidth) {
    Outline(dc, whole, kFrame);
  }
  if (HasCaption(*window) && insets.top > insets.left) PaintCaption(dc, *window, active);
}

RECT SystemMenuBox(HWND handle) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || !HasCaption(*window) || (window->style & WS_SYSMENU) == 0) return RECT{0, 0, 0, 0};
  RECT bar = CaptionBar(*window);
  return RECT{bar.left, bar.top, static_cast<int16_t>(bar.left + kSystemBoxWidth), bar.bottom};
}

bool HitsCaptionBar(HWND handle, short clientX, short clientY) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || !HasCaption(*window)) return false;
  Insets insets = NonClientInsets(window->style, window->exStyle);
  POINT inWindow{static_cast<int16_t>(clientX + insets.left), static_cast<int16_t>(clientY + insets.top)};
  return Contains(CaptionBar(*window), inWindow) && !Contains(SystemMenuBox(handle), inWindow);
}

bool HitsSystemMenuBox(HWND handle, short clientX, short clientY) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr) return false;
  Insets insets = NonClientInsets(window->style, window->exStyle);
  POINT inWindow{static_cast<int16_t>(clientX + insets.left), static_cast<int16_t>(clientY + insets.top)};
  return Contains(SystemMenuBox(handle), inWindow);
}

}  // namespace win16::user
