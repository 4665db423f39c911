// nightfog --idle on an Xvfb with Chromium playing a <video> from a page on 127.0.0.1:
// Chromium's video wake lock (Inhibit on org.freedesktop.ScreenSaver) holds the saver
// off while the video plays; when it ends (UnInhibit), the saver comes a full timeout
// later, not at once. dbus-monitor shows the two calls as they reach the bus.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/idle_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ReadFile;
using nightfog_test::SessionBusClient;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

constexpr int kTimeoutSeconds = 3;
// Must outlast the stretch in which the test expects no saver: that lasts 3 s + 1.5 s = 4.5 s from
// soon after the Inhibit call, so 9 s leaves room to spare.
constexpr int kVideoSeconds = 9;
// Shorter than the timeout, so a saver seen this soon after the hold ends came without a fresh
// count.
constexpr auto kBeforeTheTimeout = 1200ms;
constexpr auto kSaverLimit = 8s;
// Chromium's start on a busy machine.
constexpr auto kStartLimit = 40s;

using ChromiumVideoTest = nightfog_test::IdleSession;

TEST_F(ChromiumVideoTest, PlayingVideoHoldsTheSaverOffAndItsEndStartsTheCountAgain) {
  std::string web = folder_ + "/web";
  ASSERT_TRUE(std::filesystem::create_directory(web));
  auto encoder = ChildProcess::Start({"ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i",
                                      "testsrc=size=640x360:rate=10:duration=" + std::to_string(kVideoSeconds),
                                      "-c:v", "libvpx", "-b:v", "300k", web + "/video.webm"});
  ASSERT_TRUE(encoder && encoder->WaitExit(30s) && encoder->ExitStatus() == 0);
  {
    // The block closes the stream, so the page is fully on disk before the server starts.
    std::ofstream page(web + "/index.html");
    page << "<!doctype html><body style=\"margin:0\">"
            "<video src=\"video.webm\" autoplay muted style=\"width:100vw;height:100vh\"></video>\n";
  }
  std::string served = folder_ + "/http.txt";
  // Port 0 lets the system pick a free port, and -u makes Python write the line naming it to the
  // file at once.
  auto server = ChildProcess::Start({"python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                     "--directory", web}, Environment(), served);
  ASSERT_TRUE(server);
  std::string port;
  ASSERT_TRUE(WaitUntil([&] {
    std::string text = ReadFile(served);
    size_t at = text.find(" port ");
    if (at == std::string::npos) return false;
    // The port starts 6 characters after the match, the length of " port ", and runs to the next
    // space: "port 43210 (" gives "43210".
    port = text.substr(at + 6, text.find(' ', at + 6) - (at + 6));
    return !port.empty();
  }, 10s));
  std::string calls = folder_ + "/calls.txt";
  auto monitor = ChildProcess::Start({"dbus-monitor", "--address", busAddress_,
                                      "type='method_call',interface='org.freedesktop.ScreenSaver'"},
                                     Environment(), calls);
  ASSERT_TRUE(monitor);
  WriteSettings(1, kTimeoutSeconds);
  StartWatcher();
  // An answer to GetActive shows that the watcher is serving its calls before Chromium starts and
  // makes its own.
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 5s)) << Output();

  std::vector<std::string> argv = {"chromium", "--user-data-dir=" + folder_ + "/chromium", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--ozone-platform=x11", "--window-size=640,480",
                                   "--autoplay-policy=no-user-gesture-required",
                                   "http://127.0.0.1:" + port + "/index.html"};
  // Chromium's sandbox refuses root.
  if (::geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  std::vector<std::string> environment = Environment();
  environment.push_back("HOME=" + folder_);
  auto browser = ChildProcess::Start(argv, environment, folder_ + "/chromium.txt");
  ASSERT_TRUE(browser);
  // This cannot match the release call, which reads "member=UnInhibit".
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(calls).find("member=Inhibit") != std::string::npos; }, kStartLimit))
      << ReadFile(folder_ + "/chromium.txt");
  // Chromium may take far longer than the 3 s timeout to start, so a saver may have come before
  // the hold did.
  Touch();
  EXPECT_TRUE(NoSaverFor(std::chrono::seconds(kTimeoutSeconds) + 1500ms)) << Output();
  // The wait allows the video's whole length and 5 s more, 14 s in all.
  ASSERT_TRUE(WaitUntil([&] { return ReadFile(calls).find("member=UnInhibit") != std::string::npos; },
                        std::chrono::seconds(kVideoSeconds + 5)));
  // By now the last input is more than 3 s old, so a watcher that merely dropped the hold would
  // start the saver here at once.
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  browser->Signal(SIGTERM);
  EXPECT_TRUE(browser->WaitExit(10s));
}

}  // namespace
