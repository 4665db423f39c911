/*
 * Turns window messages into scene work: creation loads settings, builds the scene and starts two
 * timers, whose ticks draw frames and sample the projection counter. Messages then go on to
 * DefaultSaverProc, except background erasing, which ends here, and F1, which is passed on as
 * WM_NULL. The meter functions share meterCredit and lastProjectionCount, so F1 reports the last
 * finished period rather than the one running.
 */
#include "saver/saver_proc.h"

#include <cstdio>

#include "eye/eye.h"
#include "saver/frame.h"
#include "saver/scene_assembly.h"
#include "saver/settings.h"
#include "saver/settings_file.h"
#include "shell/default_saver_proc.h"
#include "shell/shared_strings.h"
#include "win16/windows.h"

UINT frameTimer = 0;
UINT meterTimer = 0;
short meterCredit = 0;
uint32_t lastProjectionCount = 0;

namespace {

constexpr COLORREF kFramePenColour = RGB(240, 240, 240);
constexpr COLORREF kFrameBrushColour = 0;
constexpr short kFrameOverhang = 2;  // the outline lies this far outside the client area
constexpr short kMostMeterCredit = 2;
constexpr short kMeterShownCredit = -1;
constexpr double kMeterDivisor = 1000.0;
constexpr LPCSTR kMeterFormat = "Your machine power is %5.1f";
constexpr LPCSTR kMeterCaption = "3D Viewing Power";
constexpr size_t kMeterTextSize = 64;

void StartTimers(HWND window) {
  frameTimer = SetTimer(window, kFrameTimerId, settings::speed, 0);
  meterTimer = SetTimer(window, kMeterTimerId, kMeterPeriodMs, 0);
}

void StopTimers(HWND window) {
  // Zero means the timer never started, so there is nothing to kill.
  if (frameTimer) KillTimer(window, kFrameTimerId);
  if (meterTimer) KillTimer(window, kMeterTimerId);
}

void FrameTick(HWND window) {
  HDC dc = GetDC(window);
  HPEN pen = CreatePen(PS_SOLID, 1, kFramePenColour);
  HGDIOBJ previousPen = SelectObject(dc, pen);
  HBRUSH brush = CreateSolidBrush(kFrameBrushColour);
  HGDIOBJ previousBrush = SelectObject(dc, brush);

  RECT area;
  GetClientRect(window, &area);
  // Widening by 2 puts the one-pixel outline out of sight: a 640 by 480 client area becomes (-2,
  // -2) to (642, 482).
  area.top = static_cast<int16_t>(area.top - kFrameOverhang);
  area.left = static_cast<int16_t>(area.left - kFrameOverhang);
  area.bottom = static_cast<int16_t>(area.bottom + kFrameOverhang);
  area.right = static_cast<int16_t>(area.right + kFrameOverhang);
  DrawFrameWithin(dc, area.left, area.top, area.right, area.bottom);

  // The earlier objects go back first, since GDI objects must not be deleted while still selected
  // in a device context.
  SelectObject(dc, previousBrush);
  DeleteObject(brush);
  SelectObject(dc, previousPen);
  DeleteObject(pen);
  ReleaseDC(window, dc);
}

void MeterTick() {
  // Credit grows by one per period up to 2; from 0 one tick enables the meter, from -1 it takes
  // two.
  meterCredit = static_cast<short>(meterCredit + 1);
  if (meterCredit > kMostMeterCredit) meterCredit = kMostMeterCredit;
  lastProjectionCount = projectionCount;
  projectionCount = 0;
}

void ShowPowerMeter() {
  char text[kMeterTextSize];
  FormatMachinePower(lastProjectionCount, text, sizeof text);
  MessageBox(0, text, kMeterCaption, MB_OK | MB_SYSTEMMODAL);
  // Set after the box closes, so credit earned while it was open is discarded.
  meterCredit = kMeterShownCredit;
  // Show the cursor and hide it again: the display count ends as it was.
  ShowCursor(TRUE);
  ShowCursor(FALSE);
}

void EraseBackground(HWND window, HDC dc) {
  RECT area;
  GetClientRect(window, &area);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

void FormatMachinePower(uint32_t count, char* text, size_t size) {
  double power = static_cast<double>(count) / kMeterDivisor;
  // A count of 12345 gives 12.345, printed as 12.3; text longer than size is cut short.
  snprintf(text, size, kMeterFormat, power);
}

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      LoadSharedStrings();
      LoadSettings();
      // Settings must be loaded by now: the scene reads stars and the kinds, and StartTimers reads
      // speed.
      BuildScene(settings::stars);
      StartTimers(window);
      break;
    case WM_DESTROY:
      StopTimers(window);
      break;
    case WM_ERASEBKGND:
      EraseBackground(window, static_cast<HDC>(wParam));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_F1) {
        if (meterCredit > 0) ShowPowerMeter();
        // F1 never dismisses the saver.
        return DefaultSaverProc(window, WM_NULL, wParam, lParam);
      }
      break;
    case WM_TIMER:
      if (wParam == frameTimer) {
        FrameTick(window);
      } else if (wParam == meterTimer) {
        MeterTick();
      }
      break;
  }
  return DefaultSaverProc(window, message, wParam, lParam);
}
