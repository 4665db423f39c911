// The configuration dialog under a window manager keeps its size: made larger, it would
// show what lies beneath in the rest of the window. Shown owned by the active window, it
// stays over the window that was active when it started.
#include "tests/support/desktop_session.h"
// After the tests' headers: Xlib's macros would spoil them.
#include <X11/Xlib.h>

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

// The window WM_TRANSIENT_FOR of that window names (0 for none).
unsigned long TransientFor(const std::string& display, unsigned long window) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return 0;
  ::Window owner = None;
  if (!XGetTransientForHint(x, window, &owner)) owner = None;
  XCloseDisplay(x);
  return owner;
}

// The window the window manager says is active (0 for none).
unsigned long ActiveWindow(const std::string& display) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return 0;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  unsigned long active = 0;
  if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_ACTIVE_WINDOW", False), 0, 1,
                         False, AnyPropertyType, &type, &format, &count, &left, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    active = *reinterpret_cast<::Window*>(data);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(x);
  return active;
}

class DialogWindowTest : public nightfog_test::DesktopSession {
 protected:
  void StartWindowManager() { ASSERT_TRUE(DesktopSession::StartWindowManager("openbox")); }
};

struct OwnerCase {
  const char* name;
  std::vector<std::string> args;
  bool ownedByTheActiveWindow;
};

class DialogOwnerTest : public DialogWindowTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(DialogOwnerTest, OnlyTheConfigureCommandMakesTheActiveWindowTheOwner) {
  StartWindowManager();
  unsigned long active = client_->CreateWindow(40, 40, 200, 150);
  // The window manager takes a moment to manage a new window before it can activate it.
  ASSERT_TRUE(WaitUntil([&] {
    Xdotool({"windowactivate", std::to_string(active)});
    return ActiveWindow(display_) == active;
  }, 5s));
  Start(GetParam().args);
  unsigned long dialog = 0;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = client_->FindWindowNamed("Configer Vesko")) != 0; }, 3s))
      << Output();
  EXPECT_EQ(TransientFor(display_, dialog), GetParam().ownedByTheActiveWindow ? active : 0UL);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, DialogOwnerTest,
    ::testing::Values(OwnerCase{"SlashC", {"/c"}, true}, OwnerCase{"DashCUpperCase", {"-C"}, true},
                      OwnerCase{"Empty", {}, false}, OwnerCase{"OtherText", {"/x"}, false}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

TEST_F(DialogWindowTest, TheDialogKeepsItsSize) {
  StartWindowManager();
  Start({"/c"});
  unsigned long dialog = 0;
  ASSERT_TRUE(WaitUntil([&] { return (dialog = client_->FindWindowNamed("Configer Vesko")) != 0; }, 3s))
      << Output();
  int width = 0;
  int height = 0;
  client_->WindowSize(dialog, &width, &height);
  // Asked for the whole screen, as maximizing asks; the window manager keeps to the hints.
  ASSERT_TRUE(Xdotool({"windowsize", std::to_string(dialog), std::to_string(kScreenWidth),
                       std::to_string(kScreenHeight)}));
  // A move asked after it, which the window manager does make: once the dialog has moved,
  // the window manager has answered the resize before it.
  const nightfog_test::Area before = client_->WindowArea(dialog);
  ASSERT_TRUE(Xdotool({"windowmove", std::to_string(dialog), std::to_string(before.x + 11),
                       std::to_string(before.y + 7)}));
  ASSERT_TRUE(WaitUntil([&] { return client_->WindowArea(dialog).x != before.x; }, 3s))
      << "the window manager never moved the dialog\n" << Output();
  int afterWidth = 0;
  int afterHeight = 0;
  client_->WindowSize(dialog, &afterWidth, &afterHeight);
  EXPECT_EQ(afterWidth, width);
  EXPECT_EQ(afterHeight, height);
}

}  // namespace
