// A fresh USER on a fresh headless display for every test, and a window class whose
// procedure records every message it gets before answering it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "win16/display/headless/headless_display.h"
#include "win16/user/launch_hooks.h"
#include "win16/gdi/gdi.h"
#include "win16/user/user.h"
#include "win16/user/window_internal.h"

namespace nightfog_test {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<Recorded>& Log() {
  static std::vector<Recorded> log;
  return log;
}

// A test may answer a message itself; nullopt leaves it to DefWindowProc.
using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Answer& CurrentAnswer() {
  static Answer answer;
  return answer;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hwnd, message, wParam, lParam});
  if (CurrentAnswer()) {
    if (std::optional<LRESULT> answer = CurrentAnswer()(hwnd, message, wParam, lParam)) {
      return *answer;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

inline constexpr LPCSTR kRecorderClass = "Recorder";

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(640, 480, {}); }
  void TearDown() override {
    CurrentAnswer() = nullptr;
    win16::user::ResetForTests();
    Log().clear();
  }

  void Start(int16_t width, int16_t height, win16::headless::Script script) {
    win16::user::ResetForTests();
    auto headless = std::make_unique<win16::HeadlessDisplay>(width, height, std::move(script));
    display = headless.get();
    win16::SetCurrentDisplay(std::move(headless));
    CurrentAnswer() = nullptr;
    Log().clear();
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kRecorderClass;
    ASSERT_NE(RegisterClass(&wc), 0);
  }

  void StartWithScript(const char* text) {
    win16::headless::Script script;
    std::string error;
    ASSERT_TRUE(win16::headless::ParseScript(text, &script, &error)) << error;
    Start(640, 480, std::move(script));
  }

  HWND Popup(short x, short y, short w, short h, DWORD exStyle = 0, HWND owner = 0,
             DWORD style = WS_POPUP | WS_VISIBLE) {
    return CreateWindowEx(exStyle, kRecorderClass, "", style, x, y, w, h, owner, 0, 0, nullptr);
  }

  HWND Child(HWND parent, WORD id, short x, short y, short w, short h,
             DWORD style = WS_CHILD | WS_VISIBLE) {
    return CreateWindowEx(0, kRecorderClass, "", style, x, y, w, h, parent, id, 0, nullptr);
  }

  // Dispatches what is there without letting the clock run.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // The messages of one window, in order, leaving out those a filter rejects.
  static std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& only = {}) {
    std::vector<UINT> out;
    for (const Recorded& r : Log()) {
      if (r.hwnd != hwnd) continue;
      if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
      out.push_back(r.message);
    }
    return out;
  }

  static std::vector<Recorded> Only(const std::vector<UINT>& messages) {
    std::vector<Recorded> out;
    for (const Recorded& r : Log()) {
      if (std::find(messages.begin(), messages.end(), r.message) != messages.end()) out.push_back(r);
    }
    return out;
  }

  uint32_t ScreenPixel(int x, int y) { return win16::CurrentScreen().At(x, y); }

  win16::HeadlessDisplay* display = nullptr;
};

}  // namespace nightfog_test
