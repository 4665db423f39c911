// The configuration dialog under a window manager keeps its size: made larger, it would
// show what lies beneath in the rest of the window; it draws its own caption and frame,
// and the window manager adds none. Shown owned by the active window, it
// stays over the window that was active when it started.
#include <algorithm>

#include "tests/support/desktop_session.h"
// After the tests' headers: Xlib's macros would spoil them.
#include <X11/Xlib.h>

namespace {

using nightfog_test::Area;
using nightfog_test::ChildProcess;
using nightfog_test::Rgb;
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

// The 32-bit items of a property of the window (empty when it has none).
std::vector<long> LongsOf(const std::string& display, unsigned long window, const char* name) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) return {};
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  std::vector<long> items;
  if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, 32, False, AnyPropertyType,
                         &type, &format, &count, &left, &data) == Success &&
      data != nullptr && format == 32) {
    const long* longs = reinterpret_cast<const long*>(data);
    items.assign(longs, longs + count);
  }
  if (data != nullptr) XFree(data);
  XCloseDisplay(x);
  return items;
}

std::vector<long> FrameExtents(const std::string& display, unsigned long window);

class DialogWindowTest : public nightfog_test::DesktopSession {
 protected:
  void StartWindowManager() { ASSERT_TRUE(DesktopSession::StartWindowManager("openbox")); }

  // Shows the configuration dialog, drags it by its caption 100 pixels right and down,
  // and cancels it.
  void DragTheCaptionBy100(bool managed) {
    Start({"/c"});
    unsigned long dialog = 0;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = client_->FindWindowNamed("Configer Vesko")) != 0; }, 3s))
        << Output();
    if (managed) {
      ASSERT_TRUE(WaitUntil([&] { return FrameExtents(display_, dialog).size() == 4; }, 3s));
    }
    // Shown and painted, so that the press lands on it: its navy caption is there.
    auto navy = [](const Rgb& p) { return p.r == 0 && p.g == 0 && p.b == 0x80; };
    ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(dialog, navy) > 0; }, 3s)) << Output();
    Area before = client_->WindowArea(dialog);
    std::string x = std::to_string(before.x + before.width / 2);
    std::string y = std::to_string(before.y + 10);
    ASSERT_TRUE(Xdotool({"mousemove", x, y, "mousedown", "1"}));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "40", "30"}));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "60", "70"}));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    Area after{};
    EXPECT_TRUE(WaitUntil([&] {
      after = client_->WindowArea(dialog);
      return after.x == before.x + 100 && after.y == before.y + 100;
    }, 2s)) << "from " << before.x << "," << before.y << " to " << after.x << "," << after.y;
    // What opens by the dialog opens where it is now: its system menu, under its box.
    std::vector<std::pair<unsigned long, std::string>> shown = client_->MappedTopLevelWindows();
    // (A click on its box: window managers keep ALT+SPACE for a menu of their own.)
    ASSERT_TRUE(Xdotool({"mousemove", std::to_string(after.x + 10), std::to_string(after.y + 10), "click", "1"}));
    Area menu{};
    ASSERT_TRUE(WaitUntil([&] {
      for (const auto& [window, name] : client_->MappedTopLevelWindows()) {
        if (std::find(shown.begin(), shown.end(), std::pair{window, name}) != shown.end()) continue;
        menu = client_->WindowArea(window);
        return true;
      }
      return false;
    }, 2s)) << "no system menu";
    EXPECT_TRUE(menu.x >= after.x && menu.x < after.x + 10 && menu.y > after.y && menu.y < after.y + 40)
        << "the menu at " << menu.x << "," << menu.y << ", the dialog at " << after.x << "," << after.y;
    // Still a dialog that takes its keys: the menu closes, and Cancel ends it without
    // writing settings.
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ASSERT_TRUE(WaitUntil([&] { return client_->MappedTopLevelWindows().size() == shown.size(); }, 2s));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    ExpectExitStatus(1);
  }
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
    return client_->ActiveWindow() == active;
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

// The window manager's frame holds the client: what it adds on each side.
std::vector<long> FrameExtents(const std::string& display, unsigned long window) {
  return LongsOf(display, window, "_NET_FRAME_EXTENTS");
}

// The configuration dialog under the window manager, once the window manager holds it.
class ManagedDialogTest : public DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    if (HasFatalFailure()) return;
    StartWindowManager();
    if (HasFatalFailure()) return;
    Start({"/c"});
    ASSERT_TRUE(WaitUntil([&] { return (dialog_ = client_->FindWindowNamed("Configer Vesko")) != 0; }, 3s))
        << Output();
    ASSERT_TRUE(WaitUntil([&] { return FrameExtents(display_, dialog_).size() == 4; }, 3s));
  }
  unsigned long dialog_ = 0;
};

TEST_F(ManagedDialogTest, TheDialogShowsOnlyItsOwnCaptionAndOffersNoMaximizing) {
  EXPECT_EQ(FrameExtents(display_, dialog_), (std::vector<long>{0, 0, 0, 0}));
  // On the screen: the dialog's own caption (navy) in its top rows, and nothing of a
  // title bar of the window manager's above them, where the bare root shows.
  Area shown{};
  ASSERT_TRUE(WaitUntil([&] {
    shown = client_->WindowArea(dialog_);
    return client_->CountPixels(client_->Root(), Area{shown.x + 4, shown.y + 4, shown.width - 8, 10},
                                [](const Rgb& p) { return p.r == 0 && p.g == 0 && p.b == 0x80; }) > 0;
  }, 3s)) << "no caption of its own at the top of the dialog";
  ASSERT_GT(shown.y, 10);
  Area above{shown.x, shown.y - 10, shown.width, 10};
  EXPECT_EQ(client_->CountPixels(client_->Root(), above, [](const Rgb& p) { return !p.IsBlack(); }), 0)
      << "something is drawn above the dialog's caption";
  // What it asked for: flags (functions and decorations given), functions, decorations.
  std::vector<long> hints = LongsOf(display_, dialog_, "_MOTIF_WM_HINTS");
  ASSERT_GE(hints.size(), 3u);
  EXPECT_EQ(hints[0] & 3, 3);
  constexpr long kResize = 1L << 1, kMove = 1L << 2, kMaximize = 1L << 4;
  EXPECT_EQ(hints[1] & (kResize | kMaximize), 0) << "a fixed size offers no maximizing";
  EXPECT_NE(hints[1] & kMove, 0);
  EXPECT_EQ(hints[2], 0) << "no decoration of the window manager's own";
}

// Its own caption moves it, as the window manager's title bar would.
TEST_F(DialogWindowTest, DraggingTheCaptionMovesTheDialog) {
  StartWindowManager();
  DragTheCaptionBy100(true);
}

// Without a window manager nobody answers a request to move: the dialog follows the
// pointer itself.
TEST_F(DialogWindowTest, DraggingTheCaptionMovesTheDialogWithoutAWindowManager) {
  DragTheCaptionBy100(false);
}

// The saver in a window of its own draws no caption: the window manager gives it its
// title bar, by which it is moved and closed, and it may be resized.
TEST_F(DialogWindowTest, TheSaversOwnWindowKeepsTheWindowManagersTitleBar) {
  StartWindowManager();
  Start({"-window", "-geometry", "320x240"});
  unsigned long window = 0;
  ASSERT_TRUE(WaitUntil([&] { return (window = client_->FindWindowNamed("nightfog")) != 0; }, 3s))
      << Output();
  EXPECT_TRUE(LongsOf(display_, window, "_MOTIF_WM_HINTS").empty());
  std::vector<long> extents;
  ASSERT_TRUE(WaitUntil([&] { return (extents = FrameExtents(display_, window)).size() == 4; }, 3s));
  EXPECT_GT(extents[2], 0) << "no title bar";
}

}  // namespace
