// A tiny Windows 3.1 program, nothing like the saver, run through the same launcher:
// "/s" opens a full-screen topmost window that draws one frame per tick of its timer
// (a black rectangle, a short white line that walks right by "Step" pixels from its
// profile, one white pixel) and ends on the character 'q'. It prints the characters it
// gets and, at the end, the number of frames it drew. "/idle" opens the window without
// a timer; anything else prints the command line.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "win16/launcher/launcher.h"
#include "win16/windows.h"

namespace {

constexpr UINT kFrameTimer = 7;
constexpr char kDemoClass[] = "DemoSaver";
constexpr char kFile[] = "demo.ini";
constexpr char kSection[] = "Demo";
constexpr char kStepKey[] = "Step";
constexpr UINT kIdsFile = 1;
constexpr UINT kIdsSection = 2;
const StringResource kStrings[] = {{kIdsFile, kFile}, {kIdsSection, kSection}};
constexpr short kDefaultStep = 10;
int frames = 0;
short step = kDefaultStep;

void DrawFrame(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  Rectangle(dc, -1, -1, static_cast<short>(client.right + 1), static_cast<short>(client.bottom + 1));
  MoveTo(dc, static_cast<short>(frames * step), 10);
  LineTo(dc, static_cast<short>(frames * step + 20), 10);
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
  step = static_cast<short>(GetPrivateProfileInt(kSection, kStepKey, kDefaultStep, kFile));
  WNDCLASS wc{};
  wc.lpfnWndProc = DemoProc;
  wc.hInstance = instance;
  wc.lpszClassName = kDemoClass;
  if (!RegisterClass(&wc)) return 1;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, kDemoClass, "", WS_POPUP | WS_VISIBLE, 0, 0,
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

const LPCSTR kRunCommands[] = {"/s"};
const SettingFlag kSettingFlags[] = {
    {.name = "step", .argument = "PIXELS", .help = "how far the line walks on each tick",
     .writes = {{kStepKey, nullptr}}, .minimum = 0, .maximum = 100},
};
const Win16LaunchDescription kLaunch = {
    "1.2",      "/s draws",     kRunCommands, std::size(kRunCommands), nullptr, 0, kDemoClass,
    kFrameTimer, kIdsFile,      kIdsSection,  kSettingFlags,           std::size(kSettingFlags),
    0,
};
const Win16Module kDemoModule = {"NFDEMO", "headless demo", nullptr, 0,
                                 DemoMain, nullptr,         0,       kStrings,
                                 std::size(kStrings), &kLaunch};

}  // namespace

int main(int argc, char** argv) { return Win16Launch(argc, argv, kDemoModule); }
