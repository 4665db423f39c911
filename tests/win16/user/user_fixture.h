// A fresh USER on a fresh headless display for every test, and a window class whose
// procedure records every message it gets before answering it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "win16/display/headless/headless_display.h"
#include "win16/user/launch_hooks.h"
#include "win16/gdi/gdi.h"
#include "win16/user/user.h"
#include "win16/user/core.h"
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

// The messages of one window, in order, leaving out those a filter rejects.
inline std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& only = {}) {
  std::vector<UINT> out;
  for (const Recorded& r : Log()) {
    if (r.hwnd != hwnd) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
    out.push_back(r.message);
  }
  return out;
}

inline std::vector<Recorded> Only(const std::vector<UINT>& messages) {
  std::vector<Recorded> out;
  for (const Recorded& r : Log()) {
    if (std::find(messages.begin(), messages.end(), r.message) != messages.end()) out.push_back(r);
  }
  return out;
}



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

  uint32_t ScreenPixel(int x, int y) { return win16::CurrentScreen().At(x, y); }

  win16::HeadlessDisplay* display = nullptr;
};

}  // namespace nightfog_test

namespace nightfog_test {

// A display whose clock and input the test drives directly: events are handed out in
// order, a wait with a deadline jumps the clock there, a wait without one fails the test.
class ScriptedDisplay : public win16::Display {
 public:
  int16_t ScreenWidth() const override { return width; }
  int16_t ScreenHeight() const override { return height; }
  uint32_t NowMs() override { return clockMs; }
  win16::WaitResult WaitEvent(win16::InputEvent* event, std::optional<uint32_t> deadline) override {
    if (!events.empty()) {
      *event = events.front();
      events.erase(events.begin());
      return win16::WaitResult::Event;
    }
    if (!deadline) {
      ADD_FAILURE() << "the message loop waits for ever";
      std::abort();
    }
    if (*deadline > clockMs) clockMs = *deadline;
    return win16::WaitResult::Timeout;
  }
  void Present(const win16::Surface&, const std::vector<RECT>& dirty) override {
    presented.push_back(dirty);
  }
  void SetCursorVisible(bool visible) override { cursorVisible = visible; }
  POINT GetCursorPos() override { return cursor; }
  void SetCursorPos(int16_t x, int16_t y) override { cursor = POINT{x, y}; }
  void SetTextInput(bool) override {}
  void SetGrab(bool) override {}
  bool IsInteractive() const override { return false; }

  int16_t width = 640;
  int16_t height = 480;
  uint32_t clockMs = 0;
  std::vector<win16::InputEvent> events;
  std::vector<std::vector<RECT>> presented;
  bool cursorVisible = true;
  POINT cursor{320, 240};
};

// The same tests on a display the test drives by hand.
class ScriptedUserTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    auto scripted = std::make_unique<ScriptedDisplay>();
    screen = scripted.get();
    win16::SetCurrentDisplay(std::move(scripted));
    display = nullptr;
  }
  void Feed(win16::InputEvent event) { screen->events.push_back(event); }

  ScriptedDisplay* screen = nullptr;
};

}  // namespace nightfog_test
