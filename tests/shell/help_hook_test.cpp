// The message-filter hook of the program's dialogs, called as the dialog loop calls it.
#include <gtest/gtest.h>

#include <memory>

#include "shell/entry_point.h"
#include "tests/handle_expectations.h"
#include "win16/display/headless/headless_display.h"
#include "win16/user/window_internal.h"
#include "win16/windows.h"

namespace {

constexpr LPCSTR kClass = "HelpHookTest";

class HelpHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win16::user::ResetForTests();
    win16::SetCurrentDisplay(std::make_unique<win16::HeadlessDisplay>(640, 480));
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    // HelpPostedTo filters on this number, so it is registered before a test peeks. It must not be
    // 0: PeekMessage takes a range of 0 to 0 as no filter and would return whatever is queued.
    helpMessage = RegisterWindowMessage("ScreenSaver.Vesko");
    previousHook = 0;
    // Three levels, popup, child and grandchild, so a key can arrive at the dialog itself, one
    // level below it or two.
    dialog = CreateWindowEx(0, kClass, "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, 0, 0, 0, nullptr);
    group = CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, dialog, HMENU(1), 0, nullptr);
    edit = CreateWindowEx(0, kClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, group, HMENU(2), 0, nullptr);
  }
  void TearDown() override { win16::user::ResetForTests(); }

  // Passes the message as a message-filter hook gets it, by pointer in lParam; it lives on this
  // stack frame, just for the call. A result of 1 means consumed, 0 left to the dialog loop.
  LRESULT Offer(short code, HWND window, UINT message, WPARAM wParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    return HELPMESSAGEFILTERHOOKFUNCTION(code, 0, PointerToLParam(&msg));
  }

  // The window the help message was posted to, or 0.
  HWND HelpPostedTo() {
    MSG msg;
    // Removing the message keeps one Offer's post from being counted for the next.
    if (!PeekMessage(&msg, 0, helpMessage, helpMessage, PM_REMOVE)) return 0;
    return msg.hwnd;
  }

  HWND dialog = 0, group = 0, edit = 0;
};

TEST_F(HelpHookTest, F1InADialogIsConsumedAndPostedToTheDialogWindow) {
  ASSERT_NE(helpMessage, 0);
  for (HWND focus : {edit, group, dialog}) {
    EXPECT_EQ(Offer(MSGF_DIALOGBOX, focus, WM_KEYDOWN, VK_F1), 1);
    EXPECT_EQ(HelpPostedTo(), dialog);
  }
}

TEST_F(HelpHookTest, EverythingElseIsLeftAlone) {
  // Each call differs from the consumed case in one thing: the key, the message, then the code.
  // Nothing is removed between them, so the single peek at the end covers all three.
  EXPECT_EQ(Offer(MSGF_DIALOGBOX, edit, WM_KEYDOWN, VK_F12), 0);
  EXPECT_EQ(Offer(MSGF_DIALOGBOX, edit, WM_KEYUP, VK_F1), 0);
  EXPECT_EQ(Offer(MSGF_MESSAGEBOX, edit, WM_KEYDOWN, VK_F1), 0);
  EXPECT_EQ(HelpPostedTo(), 0);
}

}  // namespace
