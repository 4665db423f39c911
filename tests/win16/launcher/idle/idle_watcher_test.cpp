// nightfog --idle on an Xvfb with a session bus of its own: the saver after the timeout
// and not before, input ends it and it comes again; programs that hold it off over
// org.freedesktop.ScreenSaver; win.ini turned off and on while it runs; the end by a
// signal; a desktop without idle time refused; what the watcher's process holds, and an
// installation without it.
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/idle_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::SessionBusClient;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

using IdleWatcherTest = nightfog_test::IdleSession;

constexpr int kTimeoutSeconds = 2;
// Less than the timeout after input: no saver yet.
constexpr auto kBeforeTheTimeout = 1200ms;
// From input to a saver that runs: the timeout and the time a saver takes to start.
constexpr auto kSaverLimit = 6s;
constexpr auto kEndLimit = 3s;

TEST_F(IdleWatcherTest, SaverComesAfterTheTimeoutEndsOnInputAndComesAgain) {
  WriteSettings(1, kTimeoutSeconds);
  StartWatcher();
  Touch();
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverDrew(); }, kSaverLimit)) << Output();
  SessionBusClient bus(busAddress_);
  ASSERT_TRUE(bus.Connected());
  EXPECT_TRUE(WaitUntil([&] { return bus.GetActive() == true; }, 1s));

  ASSERT_TRUE(PressKey());
  EXPECT_TRUE(WaitUntil([&] { return !SaverRuns(); }, kEndLimit)) << Output();
  EXPECT_EQ(bus.GetActive(), false);
  // The timer starts again from that input.
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_TRUE(watcher_->Running()) << Output();
}

TEST_F(IdleWatcherTest, HeldInhibitorHoldsTheSaverOffUntilUnInhibit) {
  WriteSettings(1, kTimeoutSeconds);
  StartWatcher();
  SessionBusClient player(busAddress_);
  ASSERT_TRUE(player.Connected());
  std::optional<uint32_t> cookie;
  ASSERT_TRUE(WaitUntil([&] { return (cookie = player.Inhibit("video player", "playing")).has_value(); }, 3s))
      << Output();
  EXPECT_NE(*cookie, 0u);
  Touch();
  EXPECT_TRUE(NoSaverFor(std::chrono::seconds(kTimeoutSeconds) + 1500ms)) << Output();
  ASSERT_TRUE(player.UnInhibit(*cookie));
  // The count starts again: a full timeout later, not at once.
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

TEST_F(IdleWatcherTest, InhibitorKilledBySigkillLosesItsCookie) {
  WriteSettings(1, kTimeoutSeconds);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 3s)) << Output();
  std::string cookieFile = folder_ + "/cookie";
  auto player = ChildProcess::Start({INHIBITOR_CLIENT, busAddress_, cookieFile}, Environment());
  ASSERT_TRUE(player);
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(cookieFile); }, 3s));
  Touch();
  EXPECT_TRUE(NoSaverFor(std::chrono::seconds(kTimeoutSeconds) + 1500ms)) << Output();
  player->Signal(SIGKILL);
  ASSERT_TRUE(player->WaitExit(2s));
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

TEST_F(IdleWatcherTest, ScreenSaveActiveOffStartsNothingUntilTheFileTurnsItOn) {
  WriteSettings(0, 1);
  StartWatcher();
  Touch();
  EXPECT_TRUE(NoSaverFor(3s)) << Output();
  // Read again without a restart: the file replaced, as the desktop settings write it.
  WriteSettings(1, 1);
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

TEST_F(IdleWatcherTest, LongerTimeoutWrittenWhileWaitingIsTheOneThatCounts) {
  WriteSettings(1, 60);
  StartWatcher();
  Touch();
  EXPECT_TRUE(NoSaverFor(2500ms)) << Output();
  WriteSettings(1, kTimeoutSeconds);
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

TEST_F(IdleWatcherTest, SigtermEndsTheWatcherAndItsSaver) {
  WriteSettings(1, 1);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  std::vector<pid_t> savers = Savers();
  watcher_->Signal(SIGTERM);
  ASSERT_TRUE(watcher_->WaitExit(6s)) << Output();
  EXPECT_EQ(watcher_->TermSignal(), SIGTERM) << Output();
  for (pid_t saver : savers) EXPECT_NE(::kill(saver, 0), 0) << "saver " << saver << " still runs";
}

// A saver that ends abnormally (here killed) leaves the watcher running, and the next one
// waits, so that a saver that cannot run does not spin (the growth of the wait is
// launcher_saver_process_test's, on a clock of its own).
TEST_F(IdleWatcherTest, SaverThatIsKilledIsFollowedByAnotherAfterAPause) {
  WriteSettings(1, 1);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  for (pid_t saver : Savers()) ::kill(saver, SIGKILL);
  auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitUntil([&] { return !SaverRuns(); }, kEndLimit));
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_GE(std::chrono::steady_clock::now() - killed, 1s);
  EXPECT_TRUE(watcher_->Running()) << Output();
  EXPECT_NE(Output().find("the saver was killed by Killed; the next one waits at least 1 s"), std::string::npos)
      << Output();
}

// The interface as callers look it up, at both of its paths.
TEST_F(IdleWatcherTest, ServiceIntrospectsAndAnswersAtBothPaths) {
  WriteSettings(1, 60);
  StartWatcher();
  SessionBusClient bus(busAddress_);
  ASSERT_TRUE(bus.Connected());
  for (const char* path : {"/org/freedesktop/ScreenSaver", "/ScreenSaver"}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(WaitUntil([&] { return bus.GetActive(path).has_value(); }, 3s)) << Output();
    EXPECT_EQ(bus.GetActive(path), false);
    std::string xml = bus.Introspect(path);
    for (const char* part : {"<interface name=\"org.freedesktop.ScreenSaver\">",
                             "<method name=\"Inhibit\">", "<arg type=\"s\" name=\"application_name\" direction=\"in\"/>",
                             "<arg type=\"s\" name=\"reason_for_inhibit\" direction=\"in\"/>",
                             "<arg type=\"u\" name=\"cookie\" direction=\"out\"/>",
                             "<method name=\"UnInhibit\">", "<arg type=\"u\" name=\"cookie\" direction=\"in\"/>",
                             "<method name=\"GetActive\">", "<arg type=\"b\" name=\"active\" direction=\"out\"/>"}) {
      EXPECT_NE(xml.find(part), std::string::npos) << part << " missing in\n" << xml;
    }
    std::optional<uint32_t> cookie = bus.Inhibit("test", "introspection", path);
    ASSERT_TRUE(cookie);
    EXPECT_TRUE(bus.UnInhibit(*cookie, path));
  }
}

TEST_F(IdleWatcherTest, AnotherOwnerOfTheServiceIsToldOnceAndTheSaverStillComes) {
  SessionBusClient other(busAddress_);
  ASSERT_TRUE(other.Connected());
  ASSERT_TRUE(other.OwnTheName());
  WriteSettings(1, kTimeoutSeconds);
  StartWatcher();
  Touch();
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  std::string output = Output();
  size_t first = output.find("another program owns org.freedesktop.ScreenSaver");
  EXPECT_NE(first, std::string::npos) << output;
  EXPECT_EQ(output.find("another program owns", first + 1), std::string::npos) << output;
}

// Where neither $DISPLAY nor $WAYLAND_DISPLAY names a desktop, there is no idle time to watch.
TEST_F(IdleWatcherTest, NoDesktopIsRefusedWithStatus2) {
  std::vector<std::string> environment = Environment();
  environment[0] = "DISPLAY=";
  watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, environment, folder_ + "/output.txt");
  ASSERT_TRUE(watcher_->WaitExit(3s));
  EXPECT_EQ(watcher_->ExitStatus(), 2);
  EXPECT_NE(Output().find("no display found"), std::string::npos) << Output();
}

// -display names the desktop to watch, as it names the one a saver shows on: the
// idle time is that server's, whatever $DISPLAY says.
TEST_F(IdleWatcherTest, DisplayOptionNamesTheDesktopWatched) {
  WriteSettings(1, kTimeoutSeconds);
  std::vector<std::string> environment = Environment();
  environment[0] = "DISPLAY=";
  watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle", "-display", server_->Name()}, environment,
                                 folder_ + "/output.txt");
  ASSERT_TRUE(watcher_);
  Touch();
  EXPECT_TRUE(NoSaverFor(kBeforeTheTimeout)) << Output();
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverDrew(); }, kSaverLimit)) << Output();
}

}  // namespace

namespace {

// The files the process maps, by name.
std::vector<std::string> MappedFiles(pid_t pid) {
  std::vector<std::string> names;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    size_t slash = line.rfind('/');
    if (slash != std::string::npos) names.push_back(line.substr(slash + 1));
  }
  return names;
}

bool MapsOneOf(const std::vector<std::string>& mapped, const std::string& prefix) {
  return std::any_of(mapped.begin(), mapped.end(), [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
}

// The watcher keeps none of the program while it waits: the process is win16-idle, with
// no display driver, no Xlib and no bus or C++ runtime library (watching for hours, its
// resident memory is what it maps).
TEST_F(IdleWatcherTest, WatcherProcessHoldsOnlyWhatWatchingNeeds) {
  WriteSettings(1, 3600);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return MapsOneOf(MappedFiles(watcher_->Pid()), "win16-idle"); }, 3s)) << Output();
  ASSERT_TRUE(WaitUntil([&] { return MapsOneOf(MappedFiles(watcher_->Pid()), "libxcb-sync"); }, 3s)) << Output();
  std::vector<std::string> mapped = MappedFiles(watcher_->Pid());
  std::vector<std::string> absent = {"win16-x11.drv", "win16-wayland.drv", "libX11.so", "libsystemd.so", "libpng"};
#ifndef __SANITIZE_ADDRESS__
  // A sanitizer build links the C++ runtime as a shared library, as the sanitizers need.
  absent.push_back("libstdc++.so");
#endif
  for (const std::string& library : absent) {
    EXPECT_FALSE(MapsOneOf(mapped, library)) << library << " in " << ::testing::PrintToString(mapped);
  }
}

// The program alone in a folder, as an installation that lacks the watcher: said, status 1.
TEST_F(IdleWatcherTest, MissingWatcherEndsWithStatus1AndSaysWhereItLooked) {
  std::filesystem::path installed = std::filesystem::path(WIN16_INSTALLED_DRIVER_DIR) / "win16-idle";
  if (std::filesystem::exists(installed)) GTEST_SKIP() << "the watcher is installed as " << installed;
  std::filesystem::path alone = std::filesystem::path(folder_) / "bin" / "nightfog";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(NIGHTFOG_BINARY, alone);
  watcher_ = ChildProcess::Start({alone.string(), "--idle"}, Environment(), folder_ + "/output.txt");
  ASSERT_TRUE(watcher_->WaitExit(3s));
  EXPECT_EQ(watcher_->ExitStatus(), 1);
  EXPECT_NE(Output().find("the idle watcher win16-idle is not installed (looked in " + alone.parent_path().string()),
            std::string::npos)
      << Output();
}

}  // namespace
