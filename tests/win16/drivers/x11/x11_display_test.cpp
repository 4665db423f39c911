// The X11 display on an Xvfb of the test's own: GDI drawn on its windows gives the
// memory driver's pixels, clearing again leaves nothing of the last frame, and what the
// server loses comes back as an Exposed event.
#include "win16/drivers/x11/x11_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/device.h"
#include "win16/gdi/gdi.h"
#include "win16/user/user.h"
#include "win16/windows.h"
#include "tests/win16/drivers/x11/x11_screen_fixture.h"
#include "tests/support/x_session.h"

namespace win16 {
namespace {

using nightfog_test::Rgb;
using nightfog_test::WaitUntil;
using nightfog_test::XClient;
using nightfog_test::XvfbServer;
using namespace std::chrono_literals;

constexpr HWND kSaver = static_cast<HWND>(0x1234);  // any handle: the display only hands it back

using Drawing = std::function<void(HDC)>;

void Clear(HDC dc) {
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  Rectangle(dc, 0, 0, kScreenWidth + 1, kScreenHeight + 1);
}

void WithPen(HDC dc, COLORREF colour, const std::function<void()>& draw) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  draw();
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Lines along the axes and the diagonals, whose pixels no rasteriser can choose
// differently, pixels, and a filled rectangle.
void AxisFrame(HDC dc) {
  Clear(dc);
  WithPen(dc, RGB(255, 255, 255), [&] {
    POINT box[] = {{20, 20}, {120, 20}, {120, 90}, {20, 90}, {20, 20}};
    Polyline(dc, box, 5);
    MoveTo(dc, 30, 30);
    LineTo(dc, 90, 90);
  });
  SetPixel(dc, 200, 100, RGB(255, 255, 255));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT patch{150, 150, 190, 170};
  FillRect(dc, &patch, red);
  DeleteObject(red);
}

// Slanted lines anywhere, which the next clear must take away completely.
void SlantedFrame(HDC dc) {
  Clear(dc);
  WithPen(dc, RGB(255, 255, 255), [&] {
    POINT zigzag[] = {{5, 7}, {301, 33}, {17, 229}, {250, 3}, {160, 200}};
    Polyline(dc, zigzag, 5);
  });
  for (int i = 0; i < 40; ++i) SetPixel(dc, 7 * i, 5 * i, RGB(255, 255, 255));
}

// What the configuration dialog draws: a grey face, a label that wraps into a second
// line its control cuts through, text on an opaque background, glyphs cut at the sides.
void DialogText(HDC dc) {
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(dc, &kWhole, face);
  DeleteObject(face);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT label{20, 92, 116, 112};  // 48 x 10 dialog units
  DrawText(dc, "Interval (\x1E" "T\x1F\xB6):", -1, &label, DT_WORDBREAK | DT_LEFT);
  RECT cut{150, 30, 203, 40};
  DrawText(dc, "Rolling Plane", -1, &cut, DT_LEFT);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 128));
  SetTextColor(dc, RGB(255, 255, 255));
  TextOut(dc, 40, 160, "Configer \xB7\xAC\xDD\xBE\xD9", 14);
}

// Another dialog's text over the same face: the clear before it must take every glyph.
void OtherDialogText(HDC dc) {
  HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
  FillRect(dc, &kWhole, face);
  DeleteObject(face);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 60, 60, "Use Object", 10);
}

class X11DisplayTest : public X11ScreenTest {
 protected:
  void SetUp() override {
    X11ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    Open();
    ASSERT_EQ(display_->ComposedScreen(), nullptr) << "X11 shows every window itself";
  }

  // The saver's window, shown; true once the server reported it exposed.
  bool ShowSaver() {
    window_ = display_->OpenWindow(kSaver, kWhole, "", WS_POPUP, WS_EX_TOPMOST);
    if (!window_) return false;
    window_->Show(true);
    return NextExposed().has_value();
  }

  // Within a second: an event that Xlib read while it flushed must not wait for the
  // next one to arrive.
  std::optional<InputEvent> NextExposed(std::chrono::milliseconds limit = 1000ms) {
    return Next(InputKind::Exposed, limit);
  }

  // The next event of the kind within the limit; other events are skipped.
  std::optional<InputEvent> Next(InputKind kind, std::chrono::milliseconds limit = 1000ms) {
    uint32_t until = display_->NowMs() + static_cast<uint32_t>(limit.count());
    InputEvent event;
    while (display_->WaitEvent(&event, until) == WaitResult::Event) {
      if (event.kind == kind) return event;
    }
    return std::nullopt;
  }

  // Waits (handling nothing) until the events in flight have come.
  void Settle() {
    InputEvent ignored;
    uint32_t until = display_->NowMs() + 100;
    while (display_->WaitEvent(&ignored, until) == WaitResult::Event) {
    }
  }

  bool Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return nightfog_test::RunCommand(args, server_->Name());
  }

  // origin and clip: where a child window's DC would draw, in window pixels.
  void DrawOnWindow(const Drawing& draw, POINT origin = {0, 0}, const RECT& clip = kWhole) {
    HDC dc = CreateDeviceDC(window_.get(), origin, clip, nullptr);
    draw(dc);
    DeleteDC(dc);
    display_->Flush({});
  }

  static Surface DrawInMemory(const Drawing& draw) {
    Surface surface;
    surface.Resize(kScreenWidth, kScreenHeight, 0x808080);
    HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, kWhole, nullptr);
    draw(dc);
    DeleteDC(dc);
    return surface;
  }

  // Pixels where the server's picture differs from the memory driver's.
  int Differences(const Surface& expected) {
    int width = 0;
    int height = 0;
    std::vector<Rgb> shown = client_->Capture(client_->Root(), &width, &height);
    if (width != kScreenWidth || height != kScreenHeight) return -1;
    int differences = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Rgb& p = shown[static_cast<size_t>(y) * width + x];
        uint32_t pixel = static_cast<uint32_t>(p.r << 16 | p.g << 8 | p.b);
        differences += pixel != expected.At(x, y) ? 1 : 0;
      }
    }
    return differences;
  }

};

TEST_F(X11DisplayTest, DrawsTheMemoryDriversPixels) {
  ASSERT_TRUE(ShowSaver());
  DrawOnWindow(AxisFrame);
  Surface expected = DrawInMemory(AxisFrame);
  EXPECT_TRUE(WaitUntil([&] { return Differences(expected) == 0; }, 2s))
      << Differences(expected) << " pixels differ";
}

// Lines along the axes and the diagonals, some leaving the clip, one of no length,
// through a DC whose origin lies inside the window (a child's), after a clear.
TEST_F(X11DisplayTest, LinesOfAMovedOriginGiveTheMemoryDriversPixels) {
  ASSERT_TRUE(ShowSaver());
  constexpr POINT kChildOrigin{37, 21};
  constexpr RECT kChildClip{37, 21, 237, 171};
  auto draw = [&](HDC dc) {
    WithPen(dc, RGB(255, 255, 255), [&] {
      POINT path[] = {{-30, 5}, {150, 5}, {150, 5}, {150, 185}, {0, 35}, {0, 120}, {90, 30}};
      Polyline(dc, path, 7);
    });
  };
  DrawOnWindow(Clear);
  DrawOnWindow(draw, kChildOrigin, kChildClip);
  Surface expected = DrawInMemory(Clear);
  HDC dc = CreateSurfaceDC(&expected, kChildOrigin, kChildClip, nullptr);
  draw(dc);
  DeleteDC(dc);
  EXPECT_TRUE(WaitUntil([&] { return Differences(expected) == 0; }, 2s))
      << Differences(expected) << " pixels differ";
}

TEST_F(X11DisplayTest, TextGivesTheMemoryDriversPixels) {
  ASSERT_TRUE(ShowSaver());
  DrawOnWindow(DialogText);
  Surface expected = DrawInMemory(DialogText);
  EXPECT_TRUE(WaitUntil([&] { return Differences(expected) == 0; }, 2s))
      << Differences(expected) << " pixels differ";
  DrawOnWindow(OtherDialogText);  // its fill is sent as the erasing of the glyphs
  expected = DrawInMemory(OtherDialogText);
  EXPECT_TRUE(WaitUntil([&] { return Differences(expected) == 0; }, 2s))
      << Differences(expected) << " pixels differ";
}

TEST_F(X11DisplayTest, ClearingAgainLeavesNothingOfTheLastFrame) {
  ASSERT_TRUE(ShowSaver());
  DrawOnWindow(SlantedFrame);
  DrawOnWindow(AxisFrame);  // its clear is sent as the erasing of the slanted lines
  Surface expected = DrawInMemory(AxisFrame);
  EXPECT_TRUE(WaitUntil([&] { return Differences(expected) == 0; }, 2s))
      << Differences(expected) << " pixels differ";
}

// A window of another program over ours and gone again: the area must be painted anew,
// and the next clear must really fill (the ledger forgot what the window showed).
TEST_F(X11DisplayTest, WhatAnotherWindowCoveredComesBackAsExposedAndIsFilledAgain) {
  ASSERT_TRUE(ShowSaver());
  DrawOnWindow(AxisFrame);
  unsigned long cover = client_->CreateWindow(100, 50, 80, 60);
  client_->DestroyWindow(cover);
  std::optional<InputEvent> exposed = NextExposed();
  ASSERT_TRUE(exposed);
  EXPECT_EQ(exposed->window, kSaver);
  EXPECT_LE(exposed->x, 100);
  EXPECT_LE(exposed->y, 50);
  EXPECT_GE(exposed->x + exposed->width, 180);
  EXPECT_GE(exposed->y + exposed->height, 110);
  DrawOnWindow(AxisFrame);
  Surface expected = DrawInMemory(AxisFrame);
  EXPECT_TRUE(WaitUntil([&] { return Differences(expected) == 0; }, 2s))
      << Differences(expected) << " pixels differ";
}

// The wait sleeps on the socket: what the server sends while it sleeps ends it at once,
// not at its deadline.
TEST_F(X11DisplayTest, AnExposureWhileTheSaverWaitsEndsTheWaitAtOnce) {
  ASSERT_TRUE(ShowSaver());
  DrawOnWindow(AxisFrame);
  Settle();
  std::thread coverAndUncover([&] {
    std::this_thread::sleep_for(200ms);
    client_->DestroyWindow(client_->CreateCoveringWindow({100, 50, 80, 60}, 0xFF0000));
  });
  uint32_t start = display_->NowMs();
  std::optional<InputEvent> exposed = NextExposed(5000ms);
  uint32_t waited = display_->NowMs() - start;
  coverAndUncover.join();
  ASSERT_TRUE(exposed);
  EXPECT_EQ(exposed->window, kSaver);
  EXPECT_LT(waited, 2000u);
}

TEST_F(X11DisplayTest, KeysArriveAsVirtualKeysAndTextAsCodePageBytes) {
  ASSERT_TRUE(ShowSaver());
  struct Case {
    const char* xdotoolKey;
    uint16_t vk;
    bool alt;
  };
  const Case cases[] = {
      {"F1", 112, false},          {"a", 'A', false},         {"7", '7', false},
      {"Escape", VK_ESCAPE, false}, {"alt+x", 'X', true},     {"Alt_L", VK_MENU, true},
      {"Left", VK_LEFT, false},     {"space", VK_SPACE, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Xdotool({"key", c.xdotoolKey}));
    std::optional<InputEvent> down;
    while ((down = Next(InputKind::KeyDown)) && down->vk != c.vk) {
    }
    ASSERT_TRUE(down) << c.xdotoolKey;
    EXPECT_EQ(down->alt, c.alt) << c.xdotoolKey;
  }
  display_->SetTextInput(true);
  Settle();
  ASSERT_TRUE(Xdotool({"key", "shift+b"}));
  std::optional<InputEvent> typed = Next(InputKind::Char);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->ch, 'B');
  // A kana key of a Japanese keyboard map types its character, in code page 932 bytes.
  ASSERT_TRUE(nightfog_test::RunCommand({"xmodmap", "-e", "keycode 200 = kana_A"}, server_->Name()));
  Settle();
  ASSERT_TRUE(Xdotool({"key", "kana_A"}));
  std::optional<InputEvent> lead = Next(InputKind::Char);
  std::optional<InputEvent> trail = Next(InputKind::Char);
  ASSERT_TRUE(lead && trail);
  EXPECT_EQ(lead->ch, 0x83);  // katakana A
  EXPECT_EQ(trail->ch, 0x41);
  // With the input method off (a password being typed) keys still type their
  // characters, kana too: only composing is off.
  display_->SetTextInput(false);
  Settle();
  ASSERT_TRUE(Xdotool({"key", "c"}));
  EXPECT_TRUE(Next(InputKind::KeyDown));
  std::optional<InputEvent> plain = Next(InputKind::Char);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->ch, 'c');
  ASSERT_TRUE(Xdotool({"key", "kana_A"}));
  lead = Next(InputKind::Char);
  trail = Next(InputKind::Char);
  ASSERT_TRUE(lead && trail);
  EXPECT_EQ(lead->ch, 0x83);
  EXPECT_EQ(trail->ch, 0x41);
}

// Absolute jumps of the pointer are moves like any other, and the cursor is where they
// went, whether the server is asked (no grab) or the saver follows its grab's events.
TEST_F(X11DisplayTest, PointerJumpsAndClicksArriveInScreenCoordinates) {
  ASSERT_TRUE(ShowSaver());
  for (bool grab : {false, true}) {
    SCOPED_TRACE(grab ? "grabbed" : "not grabbed");
    display_->SetGrab(grab);
    display_->Flush({});
    Settle();
    display_->GetCursorPos();  // known before the moves
    for (auto [x, y] : {std::pair{10, 10}, std::pair{300, 200}}) {
      ASSERT_TRUE(Xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
      std::optional<InputEvent> move;
      while ((move = Next(InputKind::MouseMove)) && !(move->x == x && move->y == y)) {
      }
      ASSERT_TRUE(move) << x << "," << y;
      POINT p = display_->GetCursorPos();
      EXPECT_EQ(p.x, x);
      EXPECT_EQ(p.y, y);
    }
    ASSERT_TRUE(Xdotool({"click", "3"}));
    std::optional<InputEvent> press = Next(InputKind::ButtonDown);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->button, MouseButton::Right);
    EXPECT_EQ(press->x, 300);
    EXPECT_EQ(press->y, 200);

    display_->SetCursorPos(11, 22);
    POINT warped = display_->GetCursorPos();
    EXPECT_EQ(warped.x, 11);
    EXPECT_EQ(warped.y, 22);
    int x = 0;
    int y = 0;
    EXPECT_TRUE(WaitUntil([&] {
      client_->PointerPosition(&x, &y);
      return x == 11 && y == 22;
    }, 1s));
  }
}

TEST_F(X11DisplayTest, TheSaverGrabsOnlyWhenAsked) {
  ASSERT_TRUE(ShowSaver());
  ASSERT_TRUE(client_->CanGrabKeyboard());
  display_->SetGrab(true);
  display_->Flush({});
  EXPECT_TRUE(WaitUntil([&] { return !client_->CanGrabKeyboard(); }, 1s));
  display_->SetGrab(false);
  display_->Flush({});
  EXPECT_TRUE(WaitUntil([&] { return client_->CanGrabKeyboard(); }, 1s));
}

// The configuration dialog's run: an ordinary window with the caption as its title,
// which the window manager may ask to close.
TEST_F(X11DisplayTest, TheDialogIsAManagedWindowTitledWithItsCaption) {
  display_.reset();
  DriverRequest dialog;
  dialog.mode = DriverRequest::Mode::Dialog;
  Open(dialog);
  window_ = display_->OpenWindow(kSaver, RECT{40, 30, 240, 130}, "Configer Vesko",
                                 WS_POPUP | WS_CAPTION, 0);
  ASSERT_TRUE(window_);
  window_->Show(true);
  display_->Flush({});
  unsigned long shown = client_->AwaitWindow("Configer Vesko", 2s);
  ASSERT_NE(shown, 0u);
  int width = 0;
  int height = 0;
  client_->WindowSize(shown, &width, &height);
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
  client_->RequestClose(shown);
  EXPECT_TRUE(Next(InputKind::CloseRequest));
}

// The end of a run may close the display before USER lets go of its last window. The
// sanitizer build fails this test on any use of the closed display or a leak of it.
TEST_F(X11DisplayTest, AWindowMayOutliveItsDisplay) {
  ASSERT_TRUE(ShowSaver());
  display_.reset();
  window_.reset();
}

TEST_F(X11DisplayTest, TheScreenIsThePrimaryMonitor) {
  EXPECT_EQ(display_->ScreenWidth(), kScreenWidth);
  EXPECT_EQ(display_->ScreenHeight(), kScreenHeight);
}

}  // namespace
}  // namespace win16
