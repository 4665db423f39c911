// The window tree a host mirrors for assistive technology: shown windows only, each
// control's text as the control gives it (never a password's), a button's check, the
// enabled state and the focus; reading it changes nothing.
#include <string>

#include "tests/win16/user/user_fixture.h"
#include "win16/user/dialog_internal.h"
#include "win16/user/window_tree.h"

namespace nightfog_test {
namespace {

class WindowTreeTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    win16::user::RegisterDialogClasses();
    parent = Popup(10, 20, 300, 200);
    SetWindowText(parent, "Settings");
  }

  HWND Control(LPCSTR className, LPCSTR text, DWORD style, short y) {
    return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 5, y, 100, 16, parent,
                          HMENU(y), 0, nullptr);
  }

  HWND parent = 0;
};

TEST_F(WindowTreeTest, ControlsComeWithTheirTextStateAndFocusButNoPassword) {
  HWND check = Control("BUTTON", "&Remember", BS_AUTOCHECKBOX, 0);
  SendMessage(check, BM_SETCHECK, 1, 0);
  HWND off = Control("BUTTON", "Off", BS_PUSHBUTTON, 20);
  EnableWindow(off, FALSE);
  HWND number = Control("EDIT", "", WS_BORDER, 40);
  SetWindowText(number, "42");
  HWND secret = Control("EDIT", "", WS_BORDER | ES_PASSWORD, 60);
  SetWindowText(secret, "hunter2");
  HWND hidden = Control("STATIC", "unseen", SS_LEFT, 80);
  ShowWindow(hidden, SW_HIDE);
  SetFocus(number);
  Pump();

  const std::string tree = win16::DescribeWindowTree();
  EXPECT_NE(tree.find("\"x\":10,\"y\":20,\"w\":300,\"h\":200"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"text\":\"Settings\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"class\":\"BUTTON\",\"text\":\"&Remember\",\"checked\":1"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\"enabled\":0,\"focused\":0,\"class\":\"BUTTON\",\"text\":\"Off\""), std::string::npos)
      << tree;
  EXPECT_NE(tree.find("\"focused\":1,\"class\":\"EDIT\",\"text\":\"42\""), std::string::npos) << tree;
  EXPECT_EQ(tree.find("hunter2"), std::string::npos) << "a password is never given";
  EXPECT_EQ(tree.find("unseen"), std::string::npos) << "a hidden window is not on the screen";
}

TEST_F(WindowTreeTest, ReadingTheTreeLeavesAnIconWhereItWas) {
  // STM_SETICON has the number BM_GETCHECK has: only a button is asked its check.
  HICON exclamation = LoadIcon(0, IDI_EXCLAMATION);
  HWND icon = Control("STATIC", "", SS_ICON, 0);
  SendMessage(icon, STM_SETICON, static_cast<WPARAM>(exclamation), 0);
  const std::string tree = win16::DescribeWindowTree();
  EXPECT_EQ(static_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), exclamation);
  EXPECT_EQ(tree.find("\"checked\""), std::string::npos) << tree;
}

}  // namespace
}  // namespace nightfog_test
