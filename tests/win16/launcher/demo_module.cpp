// A tiny Windows 3.1 program for the headless runs: "/s" opens a full-screen topmost
// window that draws one frame per tick of timer 200 (a black rectangle, a short white
// line that walks right, one white pixel) and ends on the character 'q'. It prints the
// characters it gets and, at the end, the number of frames it drew.
// "/idle" opens the window without a timer; anything else prints the command line.
#include <cstdio>
#include <cstring>

#include "win16/launcher/launcher.h"
#include "win16/windows.h"

namespace {

constexpr UINT kFrameTimer = 200;
int frames = 0;

void DrawFrame(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, -1, -1, static_cast<short>(client.right + 1), static_cast<short>(client.bottom + 1));
  MoveTo(dc, static_cast<short>(frames * 10), 10);
  LineTo(dc, static_cast<short>(frames * 10 + 20), 10);
  SetPixel(dc, static_cast<short>(frames), 20, RGB(255, 255, 255));
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
  ReleaseDC(hwnd, dc);
}

LRESULT DemoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kFrameTimer) {
        ++frames;
        DrawFrame(hwnd);
      }
      return 0;
    case WM_CHAR:
      std::printf("char %02X\n", wParam);
      if (wParam == 'q') DestroyWindow(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(static_cast<HDC>(wParam), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return 1;
    }
    case WM_DESTROY:
      KillTimer(hwnd, kFrameTimer);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

short DemoMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, short) {
  bool saver = std::strcmp(commandLine, "/s") == 0;
  if (!saver && std::strcmp(commandLine, "/idle") != 0) {
    std::printf("command line [%s]\n", commandLine);
    return 7;
  }
  WNDCLASS wc{};
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = instance;
  wc.lpszClassName = "DemoSaver";
  if (!RegisterClass(&wc)) return 1;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, "DemoSaver", "", WS_POPUP | WS_VISIBLE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), 0, 0,
                             instance, nullptr);
  if (hwnd == 0) return 1;
  if (saver) SetTimer(hwnd, kFrameTimer, 50, 0);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  std::printf("frames %d\n", frames);
  return static_cast<short>(msg.wParam);
}

const Win16Module kDemoModule = {"NFDEMO", "headless demo", nullptr, 0, DemoMain,
                                 nullptr,  0,               nullptr, 0};

}  // namespace

int main(int argc, char** argv) { return Win16Launch(argc, argv, kDemoModule); }
