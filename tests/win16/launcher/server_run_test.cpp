// The nightfog program on a real X server of the test's own: the saver full screen,
// dismissal by key and mouse, signals, hack mode in a window the test made or on a
// display named on the command line, a window of its own and the configuration dialog.
#include <signal.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::Rgb;
using nightfog_test::Whitish;
using nightfog_test::WaitUntil;
using nightfog_test::WindowIdArgument;
using namespace std::chrono_literals;

using ServerRunTest = nightfog_test::DesktopSession;

TEST_F(ServerRunTest, SaverDrawsFullScreenAndAKeyEndsIt) {
  Start({"/s"});
  ExpectDrawingWithinASecond();
  auto windows = client_->MappedTopLevelWindows();
  ASSERT_FALSE(windows.empty());
  int w = 0;
  int h = 0;
  client_->WindowSize(windows[0].first, &w, &h);
  EXPECT_EQ(w, kScreenWidth);
  EXPECT_EQ(h, kScreenHeight);
  ASSERT_TRUE(Xdotool({"key", "a"}));
  ExpectExitStatus(0);
  // Dismissal writes no settings.
  EXPECT_FALSE(std::filesystem::exists(windir_ + "/control.ini"));
}

TEST_F(ServerRunTest, TwoPixelsOfMouseMovementAreJitterTenAreNot) {
  Start({"/s"});
  ExpectDrawingWithinASecond();
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "2", "0"}));
  EXPECT_TRUE(AwaitNewFrames()) << "the saver stopped drawing\n" << Output();
  EXPECT_TRUE(program_->Running()) << Output();
  ASSERT_TRUE(Xdotool({"mousemove_relative", "--", "10", "0"}));
  ExpectExitStatus(0);
}

// A hangup too: the terminal that started it closing must not leave the screen grabbed.
TEST_F(ServerRunTest, SigtermSigintAndSighupEndTheSaverCleanly) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    Start({"/s"});
    ExpectDrawingWithinASecond();
    program_->Signal(signal);
    ExpectExitStatus(0, 1s);
    EXPECT_FALSE(std::filesystem::exists(windir_ + "/control.ini"));
  }
}

TEST_F(ServerRunTest, SaverEndsWhenTheXServerGoesAway) {
  Start({"/s"});
  ExpectDrawingWithinASecond();
  client_.reset();
  server_.reset();
  ExpectExitStatus(2);
  EXPECT_NE(Output().find("the display went away"), std::string::npos) << Output();
}

// The launcher ends a run whose server went away: the GIF being recorded is finished
// (it ends with the trailer), and the status is the lost display's.
TEST_F(ServerRunTest, AGifRecordedWhenTheXServerGoesAwayIsComplete) {
  const std::string gif = windir_ + "/run.gif";
  Start({"--gif", gif, "/s"});
  ExpectDrawingWithinASecond();
  client_.reset();
  server_.reset();
  ExpectExitStatus(2);
  EXPECT_NE(Output().find("the display went away"), std::string::npos) << Output();
  std::ifstream in(gif, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 13u) << "no more than a header";
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  EXPECT_EQ(bytes.back(), '\x3B') << "the recording was not finished";
}

TEST_F(ServerRunTest, PasswordProtectedSaverHoldsKeyboardAndMouse) {
  const std::string settings = "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n";
  std::ofstream(windir_ + "/control.ini", std::ios::binary) << settings;
  ASSERT_TRUE(client_->CanGrabKeyboard());
  Start({"/s"});
  ExpectDrawingWithinASecond();
  EXPECT_TRUE(WaitUntil([&] { return !client_->CanGrabKeyboard(); }, 1s));
  program_->Signal(SIGTERM);
  ExpectExitStatus(0, 1s);
  std::ifstream in(windir_ + "/control.ini", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            settings);
}

// An X geometry as X programs take it: "-" offsets put the window's far edge that far
// from the screen's.
struct GeometryPlace {
  const char* name;
  const char* geometry;
  int x, y;  // a negative number: that far from the right (bottom) edge, as the window's edge
};

class WindowGeometryTest : public ServerRunTest, public ::testing::WithParamInterface<GeometryPlace> {};

TEST_P(WindowGeometryTest, WindowOfItsOwnSitsWhereTheGeometrySays) {
  const GeometryPlace& place = GetParam();
  Start({"-window", "-geometry", place.geometry});
  unsigned long preview = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (auto& [window, title] : client_->MappedTopLevelWindows()) preview = window;
    return preview != 0 && client_->CountPixels(preview, Whitish) > 0;
  }, 1s)) << Output();
  nightfog_test::Area area = client_->WindowArea(preview);
  constexpr int kWidth = 320;
  constexpr int kHeight = 200;
  EXPECT_EQ(area.x, place.x >= 0 ? place.x : kScreenWidth - kWidth + place.x + 1) << place.geometry;
  EXPECT_EQ(area.y, place.y >= 0 ? place.y : kScreenHeight - kHeight + place.y + 1) << place.geometry;
  EXPECT_EQ(area.width, kWidth);
  EXPECT_EQ(area.height, kHeight);
  program_->Signal(SIGTERM);
  ExpectExitStatus(0, 1s);
}

// Another client holds the input when the saver starts (a menu open): the saver takes
// it once it is let go.
TEST_F(ServerRunTest, PasswordProtectedSaverGrabsOnceAnotherClientLetsGo) {
  std::ofstream(windir_ + "/control.ini", std::ios::binary) << "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n";
  nightfog_test::XClient menu(display_);
  ASSERT_TRUE(menu.HoldInput());
  Start({"/s"});
  ExpectDrawingWithinASecond();
  std::this_thread::sleep_for(300ms);
  menu.ReleaseInput();
  EXPECT_TRUE(WaitUntil([&] { return !client_->CanGrabKeyboard(); }, 1s)) << "the saver never grabbed";
  program_->Signal(SIGTERM);
  ExpectExitStatus(0, 1s);
}

INSTANTIATE_TEST_SUITE_P(
    XGeometries, WindowGeometryTest,
    ::testing::Values(GeometryPlace{"BottomRight", "320x200-0-0", -1, -1},
                      GeometryPlace{"TopRight", "320x200-10+5", -11, 5},
                      GeometryPlace{"BottomLeftAfterEquals", "=320x200+7-3", 7, -4}),
    [](const ::testing::TestParamInfo<GeometryPlace>& info) { return std::string(info.param.name); });

TEST_F(ServerRunTest, WindowOfItsOwnHasTheGeometryAsked) {
  Start({"-window", "-geometry", "320x200+15+25"});
  unsigned long preview = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (auto& [window, title] : client_->MappedTopLevelWindows()) preview = window;
    return preview != 0 && client_->CountPixels(preview, Whitish) > 0;
  }, 1s)) << Output();
  nightfog_test::Area area = client_->WindowArea(preview);
  EXPECT_EQ(area.x, 15);
  EXPECT_EQ(area.y, 25);
  EXPECT_EQ(area.width, 320);
  EXPECT_EQ(area.height, 200);
  ASSERT_TRUE(Xdotool({"mousemove", "--window", std::to_string(preview), "100", "100", "key",
                       "Escape"}));
  ExpectExitStatus(0);
}

// A preview window that the user closes (the window manager's close button) ends the
// run as a signal does; the full-screen saver refuses to close.
TEST_F(ServerRunTest, ClosingThePreviewWindowEndsTheRun) {
  Start({"-window", "-geometry", "320x200+15+25"});
  unsigned long preview = client_->AwaitWindow("nightfog", 2s);
  ASSERT_NE(preview, 0u) << Output();
  client_->RequestClose(preview);
  ExpectExitStatus(0);
}

// A notch of the mouse wheel is input like any other.
TEST_F(ServerRunTest, TheMouseWheelEndsTheSaver) {
  for (const char* button : {"4", "5"}) {
    Start({"/s"});
    ExpectDrawingWithinASecond();
    ASSERT_TRUE(Xdotool({"click", button}));
    ExpectExitStatus(0);
    program_.reset();
  }
}

// A server without the visual the program draws with is refused with what it needs.
TEST(ServerRunAtDepthEight, IsRefusedNamingTheVisualNeeded) {
  std::string error;
  std::unique_ptr<nightfog_test::XServer> server = nightfog_test::XServer::Start(320, 240, &error, 8);
  ASSERT_TRUE(server) << error;
  std::string output = (std::filesystem::temp_directory_path() / "nightfog-depth8-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(output.data()));
  std::string log = output + "/output.txt";
  auto program = ChildProcess::Start({NIGHTFOG_BINARY, "/s"},
                                     {"DISPLAY=" + server->Name(), "NIGHTFOG_WINDIR=" + output}, log);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->WaitExit(5s));
  EXPECT_EQ(program->ExitStatus(), 2);
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* needed : {"TrueColor", "depth 24 or 32", "8-bit PseudoColor"}) {
    EXPECT_NE(text.find(needed), std::string::npos) << needed << "\n" << text;
  }
  std::filesystem::remove_all(output);
}

// As daemons start hacks: the display on the command line, none in the environment.
TEST_F(ServerRunTest, DisplayNamedOnTheCommandLineIsUsedWithoutDisplayInTheEnvironment) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  program_ = ChildProcess::Start({NIGHTFOG_BINARY, "-display", server_->Name(), "-root"},
                                 {"NIGHTFOG_WINDIR=" + windir_}, windir_ + "/output.txt");
  ASSERT_TRUE(program_);
  ExpectDrawingWithinASecond();
  program_->Signal(SIGTERM);
  ASSERT_TRUE(program_->WaitExit(2s)) << Output();
  EXPECT_EQ(program_->TermSignal(), SIGTERM) << "a hack dies by the signal";
}

TEST_F(ServerRunTest, HackModeDrawsIntoTheGivenWindowFollowsItAndDiesBySigterm) {
  unsigned long window = client_->CreateWindow(20, 30, 320, 200);
  Start({"--window-id", WindowIdArgument(window)});
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(window, Whitish) > 0; }, 1s))
      << Output();

  // Input is the daemon's business: the hack keeps running.
  ASSERT_TRUE(Xdotool({"mousemove", "100", "100", "mousemove", "300", "300", "key", "a"}));
  EXPECT_TRUE(AwaitNewFrames(3, window)) << "the hack stopped drawing\n" << Output();
  EXPECT_TRUE(program_->Running()) << Output();

  // After a resize the drawing fills the new size: the scene is centred in it.
  client_->ResizeWindow(window, 600, 440);
  EXPECT_TRUE(WaitUntil([&] {
    int w = 0;
    int h = 0;
    std::vector<Rgb> pixels = client_->Capture(window, &w, &h);
    if (w != 600) return false;
    for (int y = 200; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (pixels[static_cast<size_t>(y) * w + x].IsWhitish()) return true;
      }
    }
    return false;
  }, 3s)) << Output();

  program_->Signal(SIGTERM);
  ASSERT_TRUE(program_->WaitExit(1s)) << Output();
  EXPECT_EQ(program_->TermSignal(), SIGTERM) << Output();
}

TEST_F(ServerRunTest, ConfigurationModeOpensItsDialogAsADesktopWindow) {
  Start({"/c"});
  unsigned long dialog = client_->AwaitWindow("Configer Vesko", 2s);
  ASSERT_NE(dialog, 0u) << Output();
  int w = 0;
  int h = 0;
  client_->WindowSize(dialog, &w, &h);
  EXPECT_LT(w, kScreenWidth);
  EXPECT_LT(h, kScreenHeight);
  // The dialog's own face: white background, not the desktop colour.
  EXPECT_TRUE(WaitUntil([&] { return client_->CountPixels(dialog, Whitish) > w * h / 4; }, 1s));
  client_->RequestClose(dialog);
  ExpectExitStatus(1);
}

TEST_F(ServerRunTest, SigtermEndsTheConfigurationDialogWithoutWritingSettings) {
  Start({"/c"});
  ASSERT_TRUE(WaitUntil([&] { return !client_->MappedTopLevelWindows().empty(); }, 2s))
      << Output();
  program_->Signal(SIGTERM);
  ExpectExitStatus(1, 1s);
  EXPECT_FALSE(std::filesystem::exists(windir_ + "/control.ini"));
}

TEST(ServerRunWithoutDisplay, NamesTheHeadlessCommand) {
  std::string output = (std::filesystem::temp_directory_path() / "nightfog-nodisplay.txt").string();
  auto program = ChildProcess::Start({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                      NIGHTFOG_BINARY, "/s"},
                                     {}, output);
  ASSERT_TRUE(program);
  ASSERT_TRUE(program->WaitExit(5s));
  EXPECT_EQ(program->ExitStatus(), 2);
  std::ifstream in(output);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("nightfog --headless"), std::string::npos) << text;
  std::filesystem::remove(output);
}

}  // namespace
