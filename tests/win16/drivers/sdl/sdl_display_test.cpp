// The desktop display on a real X server of the test's own.
#include "win16/drivers/sdl/sdl_display.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "x_session.h"

namespace win16 {
namespace {

using nightfog_test::Rgb;
using nightfog_test::RunCommand;
using nightfog_test::WaitUntil;
using nightfog_test::XClient;
using nightfog_test::XvfbServer;
using namespace std::chrono_literals;

// The X screen the server starts with. The full-screen tests expect the display to report this
// same size.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kWhite = 0xFFFFFF;

class SdlDisplayTest : public ::testing::Test {
 protected:
  // The order matters: the server has to run before its name can go into DISPLAY, and DISPLAY has
  // to be set before a test calls Open, since SDL reads it when it connects.
  void SetUp() override {
    std::string error;
    server_ = XvfbServer::Start(kScreenWidth, kScreenHeight, &error);
    ASSERT_TRUE(server_) << error;
    setenv("DISPLAY", server_->Name().c_str(), 1);
    client_ = std::make_unique<XClient>(server_->Name());
    ASSERT_TRUE(client_->Connected());
  }

  // The display and the client are both connections to the server, so they close before it ends.
  void TearDown() override {
    display_.reset();
    client_.reset();
    server_.reset();
  }

  void Open(const DesktopRequest& options = {}) {
    std::string error;
    display_ = OpenSdlDisplay(options, &error);
    ASSERT_TRUE(display_) << error;
  }

  // The full-screen window, up and showing a black screen.
  void OpenShowingBlack() {
    Open();
    Surface screen = Screen(kScreenWidth, kScreenHeight);
    display_->Present(screen, {RECT{0, 0, kScreenWidth, kScreenHeight}});
    Settle();
  }

  // Waits (handling nothing) so that a present the refresh limit held back goes out.
  void Settle() {
    InputEvent ignored;
    // One fixed deadline for the whole loop: events that arrive meanwhile are thrown away but do
    // not lengthen the wait, which stays about 40 ms. Tests also call this to clear out old
    // events.
    uint32_t until = display_->NowMs() + 40;
    while (display_->WaitEvent(&ignored, until) == WaitResult::Event) {
    }
  }

  // The next event of the kind, within a second; other events are skipped.
  std::optional<InputEvent> Next(InputKind kind, std::chrono::milliseconds limit = 1000ms) {
    // The limit becomes a deadline once, so skipped events do not extend it. Skipped events are
    // gone: asking for a KeyDown also drops a Char that came before it, so tests have to ask in
    // order of arrival.
    uint32_t until = display_->NowMs() + static_cast<uint32_t>(limit.count());
    InputEvent event;
    while (display_->WaitEvent(&event, until) == WaitResult::Event) {
      if (event.kind == kind) return event;
    }
    return std::nullopt;
  }

  Rgb RootPixel(int x, int y) {
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels = client_->Capture(client_->Root(), &w, &h);
    // Pixels lie row by row, w to a row. With an empty capture at() throws, which fails the test
    // instead of reading outside the vector.
    return pixels.at(static_cast<size_t>(y) * w + x);
  }

  bool Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args, server_->Name());
  }

  static Surface Screen(int width, int height) {
    Surface screen;
    screen.Resize(static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
    return screen;
  }

  // Right and bottom are exclusive: RECT{100, 100, 110, 110} fills the 10 x 10 pixels from 100 to
  // 109.
  static void Fill(Surface* screen, RECT r, uint32_t pixel) {
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) screen->At(x, y) = pixel;
    }
  }

  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XClient> client_;
  std::unique_ptr<Display> display_;
};

TEST_F(SdlDisplayTest, FullScreenShowsOnlyTheDirtyRectangles) {
  Open();
  EXPECT_EQ(display_->ScreenWidth(), kScreenWidth);
  EXPECT_EQ(display_->ScreenHeight(), kScreenHeight);
  Surface screen = Screen(kScreenWidth, kScreenHeight);
  Fill(&screen, RECT{0, 0, 640, 480}, 0x203040);
  display_->Present(screen, {RECT{0, 0, 640, 480}});
  // Settle runs on each try so that the display goes on handling its events while the test waits.
  // Blue 0x40 is the low byte of the fill 0x203040.
  ASSERT_TRUE(WaitUntil([&] {
    Settle();
    return RootPixel(600, 400).b == 0x40;
  }, 1s));
  Settle();  // the window has taken its final size

  RECT shown{100, 100, 110, 110};
  RECT notShown{300, 300, 310, 310};
  Fill(&screen, shown, kWhite);
  // This square is white in the surface but missing from the list given to Present, so the X
  // screen must keep the old colour there.
  Fill(&screen, notShown, kWhite);
  display_->Present(screen, {shown});
  Settle();
  // The white square has to show first. Until it does, an unchanged pixel at (305, 305) would
  // prove nothing, as the present might not have gone out yet.
  ASSERT_TRUE(WaitUntil([&] { return RootPixel(105, 105).IsWhitish(); }, 1s));
  Rgb untouched = RootPixel(305, 305);
  EXPECT_EQ(untouched.r, 0x20);
  EXPECT_EQ(untouched.b, 0x40);
}

TEST_F(SdlDisplayTest, KeysArriveAsVirtualKeysAndTextAsCodePageBytes) {
  OpenShowingBlack();
  struct Case {
    const char* xdotoolKey;
    uint16_t vk;
    bool alt;
  };
  const Case cases[] = {
      {"F1", 112, false}, {"a", 'A', false}, {"7", '7', false},
      {"Escape", VK_ESCAPE, false}, {"alt+x", 'X', true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Xdotool({"key", c.xdotoolKey}));
    std::optional<InputEvent> down;
    // Other keys may come first: for alt+x the Alt key goes down before X. The loop ends at the
    // wanted code, or with an empty result once Next times out, which the assertion below reports.
    while ((down = Next(InputKind::KeyDown)) && down->vk != c.vk) {
    }
    ASSERT_TRUE(down) << c.xdotoolKey;
    EXPECT_EQ(down->alt, c.alt) << c.xdotoolKey;
  }
  display_->SetTextInput(true);
  // Without this, a Char left over from the earlier keys could be taken for the 'b'.
  Settle();  // what the keys above typed
  ASSERT_TRUE(Xdotool({"key", "b"}));
  std::optional<InputEvent> typed = Next(InputKind::Char);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->ch, 'b');
  display_->SetTextInput(false);
  Settle();
  ASSERT_TRUE(Xdotool({"key", "c"}));
  EXPECT_TRUE(Next(InputKind::KeyDown));
  // Absence can only be shown by letting the wait run out, so the limit is 200 ms instead of the
  // default second. The KeyDown above shows that the key itself still arrived.
  EXPECT_FALSE(Next(InputKind::Char, 200ms));
}

TEST_F(SdlDisplayTest, MouseMovesAndClicksInScreenCoordinatesAndTheCursorWarps) {
  OpenShowingBlack();
  ASSERT_TRUE(Xdotool({"mousemove", "200", "150"}));
  std::optional<InputEvent> move;
  // Moves to other positions are skipped until the one at the target arrives.
  while ((move = Next(InputKind::MouseMove)) && !(move->x == 200 && move->y == 150)) {
  }
  ASSERT_TRUE(move);
  // X numbers the right button 3.
  ASSERT_TRUE(Xdotool({"click", "3"}));
  std::optional<InputEvent> press = Next(InputKind::ButtonDown);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->button, MouseButton::Right);
  EXPECT_EQ(press->x, 200);
  EXPECT_EQ(press->y, 150);

  display_->SetCursorPos(11, 22);
  int x = 0;
  int y = 0;
  // The X server is asked through the test's own connection, which shows that the warp really
  // moved the pointer. GetCursorPos below then has to agree with it.
  ASSERT_TRUE(WaitUntil([&] {
    client_->PointerPosition(&x, &y);
    return x == 11 && y == 22;
  }, 1s));
  POINT p = display_->GetCursorPos();
  EXPECT_EQ(p.x, 11);
  EXPECT_EQ(p.y, 22);
}

TEST_F(SdlDisplayTest, CloseRequestAndGrab) {
  OpenShowingBlack();
  auto windows = client_->MappedTopLevelWindows();
  ASSERT_EQ(windows.size(), 1u);
  client_->RequestClose(windows[0].first);
  EXPECT_TRUE(Next(InputKind::CloseRequest));

  // Checked before the grab as well: if something else already held the keyboard, the check after
  // SetGrab(true) would pass without the display doing anything.
  ASSERT_TRUE(client_->CanGrabKeyboard());
  display_->SetGrab(true);
  EXPECT_TRUE(WaitUntil([&] { return !client_->CanGrabKeyboard(); }, 1s));
  display_->SetGrab(false);
  EXPECT_TRUE(WaitUntil([&] { return client_->CanGrabKeyboard(); }, 1s));
}

TEST_F(SdlDisplayTest, WaitsKeepTheirDeadlinesWithoutDrift) {
  Open();
  InputEvent event;
  uint32_t start = display_->NowMs();
  uint32_t deadline = start;
  for (int tick = 0; tick < 20; ++tick) {
    // Each deadline builds on the previous deadline, not on the current time, so lateness does not
    // add up. If every tick were 2 ms late and counted from there, twenty would end 40 ms over,
    // past the 25 ms allowed below.
    deadline += 50;
    while (display_->WaitEvent(&event, deadline) == WaitResult::Event) {
    }
    ASSERT_GE(display_->NowMs(), deadline);
  }
  // Twenty 50 ms ticks take one second, not twenty times a little more.
  EXPECT_LT(display_->NowMs() - start, 1000u + 25u);
}

TEST_F(SdlDisplayTest, SigtermEndsAWaitWithoutDeadline) {
  Open();
  // The signal comes from a second thread because this one is inside WaitEvent by then.
  std::thread killer([] {
    std::this_thread::sleep_for(100ms);
    kill(getpid(), SIGTERM);
  });
  InputEvent event;
  uint32_t start = display_->NowMs();
  WaitResult result;
  do {
    // The 3000 ms only keep a missed signal from hanging the test; to pass, the wait has to end
    // within 1000 ms. Other events, such as those of the new window, are skipped.
    result = display_->WaitEvent(&event, start + 3000);
  } while (result == WaitResult::Event && event.kind != InputKind::Terminate);
  // A std::thread that is still joinable when destroyed ends the whole process, so the join comes
  // before the checks.
  killer.join();
  EXPECT_EQ(result, WaitResult::Event);
  EXPECT_EQ(event.kind, InputKind::Terminate);
  EXPECT_LT(display_->NowMs() - start, 1000u);
}

TEST_F(SdlDisplayTest, ConfigurationDialogGetsAWindowOfItsSizeAndCaption) {
  Open();
  // The rectangle is in screen coordinates: 334 - 34 and 232 - 32 give the 300 x 200 expected of
  // the window.
  display_->FirstWindowShown(RECT{34, 32, 334, 232}, "Configer Vesko",
                             WS_POPUP | WS_CAPTION | WS_SYSMENU);
  Surface screen = Screen(kScreenWidth, kScreenHeight);
  Fill(&screen, RECT{34, 32, 44, 42}, kWhite);  // the dialog's top-left corner
  display_->Present(screen, {RECT{0, 0, 640, 480}});
  Settle();
  unsigned long dialog = client_->AwaitWindow("Configer Vesko", 1s);
  ASSERT_NE(dialog, 0u);
  int w = 0;
  int h = 0;
  client_->WindowSize(dialog, &w, &h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // The white square at (34, 32) on the screen must appear at (0, 0) in the window. Pixel (15, 15)
  // lies outside its 10 x 10 and stays black. An empty capture counts as not yet, so the pixels
  // are not indexed then.
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<Rgb> pixels = client_->Capture(dialog, &w, &h);
    return !pixels.empty() && pixels[0].IsWhitish() && pixels[15 * w + 15].IsBlack();
  }, 1s));
  // The screen stays the desktop's size: the dialog lies where USER put it.
  EXPECT_EQ(display_->ScreenWidth(), kScreenWidth);
}

TEST_F(SdlDisplayTest, PreviewWindowWithFrameRateOverlay) {
  DesktopRequest options;
  options.placement = DesktopRequest::Placement::Window;
  options.width = 320;
  options.height = 240;
  options.showFrameRate = true;
  Open(options);
  EXPECT_EQ(display_->ScreenWidth(), 320);
  EXPECT_EQ(display_->ScreenHeight(), 240);
  unsigned long preview = client_->AwaitWindow("nightfog", 1s);
  ASSERT_NE(preview, 0u);
  Surface screen = Screen(320, 240);
  // Frames for a little over a second, so that the overlay has a rate to show.
  uint32_t end = display_->NowMs() + 1200;
  // Each round lasts about the 40 ms of Settle, so some thirty frames go out in the 1200 ms.
  while (display_->NowMs() < end) {
    display_->Present(screen, {RECT{0, 0, 320, 240}});
    Settle();
  }
  int w = 0;
  int h = 0;
  // The presented frames are black, so white can only come from the overlay. It must lie in the
  // bottom 20 rows and the left 176 columns, which is y from 220 and x up to 175 in a 240-row
  // window; a single white pixel elsewhere fails the test.
  EXPECT_TRUE(WaitUntil([&] {
    std::vector<Rgb> pixels = client_->Capture(preview, &w, &h);
    int whiteLow = 0;
    int whiteHigh = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (!pixels[static_cast<size_t>(y) * w + x].IsWhitish()) continue;
        (y >= h - 20 && x < 176 ? whiteLow : whiteHigh) += 1;
      }
    }
    return whiteLow > 50 && whiteHigh == 0;
  }, 1s));
}

TEST_F(SdlDisplayTest, ForeignWindowIsDrawnFollowedInSizeAndGivesNoInput) {
  // The window belongs to the test's X client, not to the display, which has to take its size from
  // it.
  unsigned long window = client_->CreateWindow(50, 60, 320, 200);
  DesktopRequest options;
  options.placement = DesktopRequest::Placement::ForeignWindow;
  options.foreignWindow = window;
  Open(options);
  EXPECT_EQ(display_->ScreenWidth(), 320);
  EXPECT_EQ(display_->ScreenHeight(), 200);
  Surface screen = Screen(320, 200);
  Fill(&screen, RECT{0, 0, 320, 200}, kWhite);
  display_->Present(screen, {RECT{0, 0, 320, 200}});
  Settle();
  // The count must reach the full 64000 pixels, so a present that covers part of the window does
  // not pass.
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(window, [](const Rgb& p) {
                                return p.IsWhitish();
                              }) == 320 * 200; }, 1s));

  // Input over the window is its owner's business.
  ASSERT_TRUE(Xdotool({"mousemove", "100", "100", "click", "1", "key", "a"}));
  client_->ResizeWindow(window, 400, 300);
  std::optional<InputEvent> resized;
  InputEvent event;
  uint32_t until = display_->NowMs() + 1000;
  while (!resized && display_->WaitEvent(&event, until) == WaitResult::Event) {
    ASSERT_EQ(event.kind, InputKind::ScreenResized);
    resized = event;
  }
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->width, 400);
  EXPECT_EQ(resized->height, 300);
  EXPECT_EQ(display_->ScreenWidth(), 400);
  // The screen now has the window's new size, so a new surface of that size is presented, and the
  // white must reach the added area too.
  screen = Screen(400, 300);
  Fill(&screen, RECT{0, 0, 400, 300}, kWhite);
  display_->Present(screen, {RECT{0, 0, 400, 300}});
  Settle();
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(window, [](const Rgb& p) {
                                return p.IsWhitish();
                              }) == 400 * 300; }, 1s));

  // A window that goes away ends the run.
  client_->DestroyWindow(window);
  EXPECT_TRUE(Next(InputKind::Terminate));
}

}  // namespace
}  // namespace win16
