// Dialogs from templates of a test module, a dialog procedure that records what it
// gets (and lets a test answer), and a way to run a dialog's loop up to a virtual time
// while a script types and clicks.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "tests/win16/user/user_fixture.h"
#include "win16/kernel/module.h"
#include "win16/user/resource.h"

namespace nightfog_test {

struct DialogCall {
  HWND dialog;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

inline std::vector<DialogCall>& DialogLog() {
  static std::vector<DialogCall> log;
  return log;
}

// nullopt leaves the message to the default answer of RecordingDialogProc.
using DialogAnswer = std::function<std::optional<BOOL>(HWND, UINT, WPARAM, LPARAM)>;
inline DialogAnswer& CurrentDialogAnswer() {
  static DialogAnswer answer;
  return answer;
}

// What ends a modal test dialog that nothing else ended.
inline constexpr UINT kStopTimer = 999;
inline constexpr short kStopped = -2;

// Records every message; by default WM_INITDIALOG asks for the focus, IDOK and IDCANCEL
// end the dialog with their id and the stop timer ends it with kStopped.
inline BOOL RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogLog().push_back({dialog, message, wParam, lParam});
  if (CurrentDialogAnswer()) {
    if (std::optional<BOOL> answer = CurrentDialogAnswer()(dialog, message, wParam, lParam)) return *answer;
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
    CurrentDialogAnswer() = nullptr;
    DialogLog().clear();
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
    for (const DialogCall& call : DialogLog()) {
      if (call.message == WM_COMMAND) out.emplace_back(call.wParam, HIWORD(call.lParam));
    }
    return out;
  }

  static std::vector<WPARAM> SystemCommands() {
    std::vector<WPARAM> out;
    for (const DialogCall& call : DialogLog()) {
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
    DialogLog().clear();
    CurrentDialogAnswer() = nullptr;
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
