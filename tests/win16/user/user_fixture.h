// A fresh USER on a fresh headless display for every test; a window class and a dialog
// procedure that record every message they get before answering it (a test may answer
// in their place); dialogs from templates of a test module, and a way to run a dialog's
// loop up to a virtual time while a script types and clicks.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "tests/handle_expectations.h"
#include "win16/display/headless/headless_display.h"
#include "win16/gdi/gdi.h"
#include "win16/kernel/module.h"
#include "win16/user/core.h"
#include "win16/user/launch_hooks.h"
#include "win16/kernel/resource.h"
#include "win16/user/user.h"
#include "win16/user/window_internal.h"

namespace nightfog_test {

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// What one kind of recording procedure got, and the test's answer in place of the
// procedure's own (nullopt leaves the message to it).
template <typename Result>
struct Recording {
  std::vector<Recorded> log;
  std::function<std::optional<Result>(HWND, UINT, WPARAM, LPARAM)> answer;

  std::optional<Result> Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    log.push_back({hwnd, message, wParam, lParam});
    return answer ? answer(hwnd, message, wParam, lParam) : std::nullopt;
  }
  void Clear() {
    log.clear();
    answer = nullptr;
  }
};

inline Recording<LRESULT>& WindowRecording() {
  static Recording<LRESULT> recording;
  return recording;
}
inline Recording<BOOL>& DialogRecording() {
  static Recording<BOOL> recording;
  return recording;
}

inline std::vector<Recorded>& Log() { return WindowRecording().log; }
inline auto& CurrentAnswer() { return WindowRecording().answer; }
inline std::vector<Recorded>& DialogLog() { return DialogRecording().log; }
inline auto& CurrentDialogAnswer() { return DialogRecording().answer; }

// Records every message; what the test does not answer goes to DefWindowProc.
inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::optional<LRESULT> answer = WindowRecording().Record(hwnd, message, wParam, lParam)) {
    return *answer;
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
    WindowRecording().answer = nullptr;
    win16::user::ResetForTests();
    WindowRecording().Clear();
  }

  void Start(int16_t width, int16_t height, win16::headless::Script script) {
    win16::user::ResetForTests();
    auto headless = std::make_unique<win16::HeadlessDisplay>(width, height, std::move(script));
    display = headless.get();
    win16::SetCurrentDisplay(std::move(headless));
    WindowRecording().Clear();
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
    return CreateWindowEx(0, kRecorderClass, "", style, x, y, w, h, parent, HMENU(id), 0, nullptr);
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

// A display whose clock and input the test drives directly: events are handed out in
// order, a wait with a deadline jumps the clock there, a wait without one fails the test.
class ScriptedDisplay : public win16::ScreenDisplay {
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

// What ends a modal test dialog that nothing else ended.
inline constexpr UINT kStopTimer = 999;
inline constexpr short kStopped = -2;

// Records every message; by default WM_INITDIALOG asks for the focus, IDOK and IDCANCEL
// end the dialog with their id and the stop timer ends it with kStopped.
inline BOOL RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (std::optional<BOOL> answer = DialogRecording().Record(dialog, message, wParam, lParam)) {
    return *answer;
  }
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, static_cast<short>(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_TIMER:
      if (wParam == kStopTimer) {
        EndDialog(dialog, kStopped);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

class DialogTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    Prepare();
  }
  void TearDown() override {
    DialogRecording().Clear();
    UserTest::TearDown();
  }

  // A fresh USER with a script, the module and the procedure registered again.
  void StartScripted(const char* script) {
    StartWithScript(script);
    Prepare();
  }

  void UseTemplates(const DialogTemplate* templates, size_t count) {
    module_.dialogs = templates;
    module_.dialogCount = count;
  }

  HWND Modeless(WORD id, HWND owner = 0) {
    return CreateDialog(instance, MAKEINTRESOURCE(id), owner, dialogProc);
  }

  short Modal(WORD id, HWND owner = 0) {
    return DialogBox(instance, MAKEINTRESOURCE(id), owner, dialogProc);
  }

  // Runs the messages of a modeless dialog (and everything else) until the virtual
  // clock reaches ms: script events up to then happen.
  void RunUntil(HWND dialog, uint32_t ms) {
    HWND clock = Popup(0, 0, 1, 1, 0, 0, WS_POPUP);
    uint32_t now = display->NowMs();
    SetTimer(clock, kStopTimer, static_cast<UINT>(ms > now ? ms - now : 0), 0);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
      if (msg.hwnd == clock && msg.message == WM_TIMER) break;
      if (IsWindow(dialog) && IsDialogMessage(dialog, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    DestroyWindow(clock);
  }

  // The WM_COMMAND messages the dialog procedure got, as (id, notification).
  static std::vector<std::pair<WORD, WORD>> Commands() {
    std::vector<std::pair<WORD, WORD>> out;
    for (const Recorded& call : DialogLog()) {
      if (call.message == WM_COMMAND) out.emplace_back(call.wParam, HIWORD(call.lParam));
    }
    return out;
  }

  static std::vector<WPARAM> SystemCommands() {
    std::vector<WPARAM> out;
    for (const Recorded& call : DialogLog()) {
      if (call.message == WM_SYSCOMMAND) out.push_back(call.wParam);
    }
    return out;
  }

  static RECT ScreenRectOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }

  HINSTANCE instance = 0;
  FARPROC dialogProc = 0;

 private:
  void Prepare() {
    DialogRecording().Clear();
    instance = win16::RegisterLoadedModule(module_);
    dialogProc = MakeProcInstance(RecordingDialogProc, instance);
  }

  Win16Module module_{"DLGTEST", "dialog tests", nullptr, 0, nullptr, nullptr, 0, nullptr, 0, nullptr};
};

}  // namespace nightfog_test

// RECT lives in the global namespace, where the comparisons have to be for gtest.
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
