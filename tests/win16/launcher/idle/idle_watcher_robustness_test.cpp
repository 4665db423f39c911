// What must not knock the idle watcher over nor make it spin, on an Xvfb with a session
// bus of its own: a saver already showing, a second watcher, a message too long or
// callers that hold too much, the bus going and coming back, the watcher's own end by
// any signal, the Windows directory missing or made again, a runtime folder that is not
// the user's own, and the command line ps shows.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/idle_session.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::SessionBusClient;
using nightfog_test::WaitUntil;
using namespace std::chrono_literals;

using IdleWatcherRobustnessTest = nightfog_test::IdleSession;

constexpr auto kSaverLimit = 6s;
constexpr auto kEndLimit = 3s;

// A field of /proc/PID/stat, counted from 1 as proc(5) does (3: the state); "" once the
// process is gone.
std::string StatField(pid_t pid, size_t field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream rest(stat.substr(close + 1));
  std::string value;
  for (size_t at = 3; at <= field && rest >> value; ++at) {
  }
  return value;
}

// The minor page faults of the children the process reaped: each saver it ran adds
// its own, so that this counts the savers that came and went, however briefly.
long ReapedChildrensFaults(pid_t pid) {
  std::string value = StatField(pid, 11);
  return value.empty() ? -1 : std::stol(value);
}

// Ended and reaped, or ended and waiting for a parent (PID 1 here) to reap it.
bool Gone(pid_t pid) {
  std::string state = StatField(pid, 3);
  return state.empty() || state == "Z";
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A saver that shows already (here one started by hand) ends each copy the watcher
// starts at once, with status 0: the watcher starts none again before the next input,
// and after that input the timer runs as before.
TEST_F(IdleWatcherRobustnessTest, SaverShowingAlreadyIsNotStartedAgainBeforeTheNextInput) {
  WriteSettings(1, 1);
  auto byHand = ChildProcess::Start({NIGHTFOG_BINARY, "/s"}, Environment(), folder_ + "/by_hand.txt");
  ASSERT_TRUE(byHand);
  ASSERT_TRUE(WaitUntil([&] { return SaverDrew(); }, kSaverLimit)) << FileText(folder_ + "/by_hand.txt");
  StartWatcher();
  // The first copy came and went.
  ASSERT_TRUE(WaitUntil([&] { return ReapedChildrensFaults(watcher_->Pid()) > 0; }, kSaverLimit)) << Output();
  long afterTheFirst = ReapedChildrensFaults(watcher_->Pid());
  EXPECT_FALSE(WaitUntil([&] { return ReapedChildrensFaults(watcher_->Pid()) != afterTheFirst; }, 2s))
      << "the watcher started savers again and again: " << Output();
  EXPECT_TRUE(byHand->Running());

  ASSERT_TRUE(PressKey());
  ASSERT_TRUE(byHand->WaitExit(kEndLimit));
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_TRUE(WaitUntil([&] { return SaverDrew(); }, kSaverLimit)) << Output();
}

// As a second saver does: a second watcher on the same desktop and Windows directory
// says so and ends with status 0. One with another Windows directory is another's.
TEST_F(IdleWatcherRobustnessTest, SecondWatcherForTheSameDesktopAndWindowsDirectorySaysSoAndEnds) {
  WriteSettings(1, 3600);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 3s)) << Output();

  auto second = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, Environment(), folder_ + "/second.txt");
  ASSERT_TRUE(second && second->WaitExit(3s));
  EXPECT_EQ(second->ExitStatus(), 0);
  EXPECT_NE(FileText(folder_ + "/second.txt").find("an idle timer runs already on this desktop for " + Windows()),
            std::string::npos)
      << FileText(folder_ + "/second.txt");

  std::filesystem::create_directory(folder_ + "/other");
  std::vector<std::string> environment = Environment();
  environment.push_back("NIGHTFOG_WINDIR=" + folder_ + "/other");
  auto other = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, environment, folder_ + "/other.txt");
  ASSERT_TRUE(other);
  // Past the lock, it meets the first one's name on the bus.
  EXPECT_TRUE(WaitUntil([&] { return FileText(folder_ + "/other.txt").find("another program owns") != std::string::npos; },
                        3s))
      << FileText(folder_ + "/other.txt");
  EXPECT_TRUE(other->Running());
  EXPECT_TRUE(watcher_->Running()) << Output();
}

// One message too long to take is refused with an error and the connection kept, and
// with it every cookie; what one caller holds is capped.
TEST_F(IdleWatcherRobustnessTest, TooLongMessageIsRefusedAndCookiesAreKeptAndCapped) {
  WriteSettings(1, 1);
  StartWatcher();
  SessionBusClient player(busAddress_);
  ASSERT_TRUE(WaitUntil([&] { return player.Inhibit("video player", "playing").has_value(); }, 3s)) << Output();

  SessionBusClient caller(busAddress_);
  ASSERT_TRUE(caller.Connected());
  EXPECT_FALSE(caller.Inhibit(std::string(1'100'000, 'a'), "too long"));
  EXPECT_EQ(caller.LastError(), "org.freedesktop.DBus.Error.LimitsExceeded");
  for (int held = 0; held < 64; ++held) ASSERT_TRUE(caller.Inhibit("many", "one of many")) << held;
  EXPECT_FALSE(caller.Inhibit("many", "one too many"));
  EXPECT_EQ(caller.LastError(), "org.freedesktop.DBus.Error.LimitsExceeded");

  // Long names a little under the limit are kept short.
  long before = ResidentKb(watcher_->Pid());
  SessionBusClient large(busAddress_);
  for (int held = 0; held < 60; ++held) ASSERT_TRUE(large.Inhibit(std::string(1'000'000, 'b'), "large")) << held;
#ifndef __SANITIZE_ADDRESS__
  // (A sanitizer build keeps freed memory aside for a while, by design.)
  EXPECT_LT(ResidentKb(watcher_->Pid()) - before, 4 * 1024) << "kB more than before";
#else
  (void)before;
#endif

  // The player's cookie still holds the saver off.
  Touch();
  EXPECT_TRUE(NoSaverFor(2500ms)) << Output();
  EXPECT_EQ(Output().find("went away"), std::string::npos) << Output();
}

// The session bus ends and a new one comes at the same address: the watcher owns the
// name there again, and says so once each way.
TEST_F(IdleWatcherRobustnessTest, BusThatGoesAndComesBackIsServedAgain) {
  WriteSettings(1, 3600);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 3s)) << Output();
  bus_.reset();
  ASSERT_TRUE(WaitUntil([&] { return Output().find("the session bus went away") != std::string::npos; }, 3s))
      << Output();
  std::filesystem::remove(folder_ + "/bus");
  bus_ = nightfog_test::SessionBus::Start(folder_, Environment());
  ASSERT_TRUE(bus_);
  EXPECT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 5s)) << Output();
  std::string output = Output();
  size_t gone = output.find("the session bus went away");
  EXPECT_EQ(output.find("the session bus went away", gone + 1), std::string::npos) << output;
  EXPECT_NE(output.find("the session bus is back"), std::string::npos) << output;
  EXPECT_TRUE(watcher_->Running());
}

// However the watcher ends, its saver ends too; SIGHUP ends neither.
TEST_F(IdleWatcherRobustnessTest, SaverEndsWithItsWatcherHoweverItEndsAndSighupEndsNeither) {
  WriteSettings(1, 1);
  for (int signal : {SIGKILL, SIGUSR1, SIGALRM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    StartWatcher();
    ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
    std::vector<pid_t> savers = Savers();
    watcher_->Signal(signal);
    if (signal == SIGHUP) {
      // Taken in order: the SIGTERM after it ends the watcher, by SIGTERM.
      watcher_->Signal(SIGTERM);
    }
    ASSERT_TRUE(watcher_->WaitExit(6s)) << Output();
    EXPECT_EQ(watcher_->TermSignal(), signal == SIGHUP ? SIGTERM : signal);
    for (pid_t saver : savers) EXPECT_TRUE(WaitUntil([&] { return Gone(saver); }, kEndLimit)) << saver;
    watcher_.reset();
  }
}

// win.ini a link to a file elsewhere (kept with the user's other files): a change there
// shows no sign in the Windows directory, and SIGHUP has the watcher read it again.
TEST_F(IdleWatcherRobustnessTest, SighupReadsWinIniAgain) {
  std::filesystem::create_directory(folder_ + "/elsewhere");
  std::string target = folder_ + "/elsewhere/win.ini";
  std::ofstream(target) << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=3600\n";
  std::filesystem::create_symlink(target, Windows() + "/win.ini");
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 3s)) << Output();
  std::ofstream(target) << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=1\n";
  watcher_->Signal(SIGHUP);
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  EXPECT_TRUE(watcher_->Running());
}

// The X server ends: the watcher ends with status 2, as a saver whose display went away.
TEST_F(IdleWatcherRobustnessTest, DisplayThatGoesAwayEndsTheWatcherWithStatus2) {
  WriteSettings(1, 3600);
  StartWatcher();
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 3s)) << Output();
  client_.reset();
  server_.reset();
  ASSERT_TRUE(watcher_->WaitExit(3s)) << Output();
  EXPECT_EQ(watcher_->ExitStatus(), 2) << Output();
  EXPECT_NE(Output().find("the connection to the X server was lost"), std::string::npos) << Output();
}

// A Windows directory that is missing is not made (the watcher writes nothing there);
// it is watched once it comes, and again when it is removed and made again.
TEST_F(IdleWatcherRobustnessTest, WindowsDirectoryIsWatchedWhenItComesAndWhenItComesAgain) {
  std::string windows = folder_ + "/later/windows";
  std::vector<std::string> environment = Environment();
  environment.push_back("NIGHTFOG_WINDIR=" + windows);
  watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, environment, folder_ + "/output.txt");
  ASSERT_TRUE(WaitUntil([&] { return SessionBusClient(busAddress_).GetActive().has_value(); }, 3s)) << Output();
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/later"));

  auto writeSettings = [&](int timeoutSeconds) {
    std::filesystem::create_directories(windows);
    std::ofstream(windows + "/win.ini.part") << "[windows]\nScreenSaveActive=1\nScreenSaveTimeOut=" << timeoutSeconds << "\n";
    std::filesystem::rename(windows + "/win.ini.part", windows + "/win.ini");
  };
  // Two minutes until then: a saver within seconds is the file's.
  writeSettings(1);
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  // Shown, so that it takes the key.
  ASSERT_TRUE(WaitUntil([&] { return SaverDrew(); }, kSaverLimit)) << Output();
  std::filesystem::remove_all(windows);
  ASSERT_TRUE(PressKey());
  ASSERT_TRUE(WaitUntil([&] { return !SaverRuns(); }, kEndLimit)) << Output();
  writeSettings(1);
  EXPECT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
}

// Without $DBUS_SESSION_BUS_ADDRESS, the bus in $XDG_RUNTIME_DIR is used only when that
// folder is the user's own and private: in one others may enter, another user could
// have put a bus of theirs.
TEST_F(IdleWatcherRobustnessTest, RuntimeFolderBusIsUsedOnlyWhenTheFolderIsPrivate) {
  WriteSettings(1, 3600);
  for (mode_t mode : {0700, 0755, 0711}) {
    SCOPED_TRACE(mode);
    std::string runtime = folder_ + "/runtime" + std::to_string(mode);
    ASSERT_EQ(::mkdir(runtime.c_str(), mode), 0);
    ASSERT_EQ(::chmod(runtime.c_str(), mode), 0);
    auto bus = nightfog_test::SessionBus::Start(runtime, Environment());
    ASSERT_TRUE(bus);
    std::string address = bus->Address();
    std::vector<std::string> environment = Environment();
    environment.insert(environment.end(), {"DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=" + runtime});
    watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle"}, environment, folder_ + "/output.txt");
    ASSERT_TRUE(watcher_);
    if (mode == 0700) {
      EXPECT_TRUE(WaitUntil([&] { return SessionBusClient(address).GetActive().has_value(); }, 3s)) << Output();
    } else {
      ASSERT_TRUE(WaitUntil([&] { return Output().find("is not this user's own private folder") != std::string::npos; },
                            3s))
          << Output();
      EXPECT_FALSE(SessionBusClient(address).GetActive().has_value());
    }
    watcher_.reset();
  }
}

// ps and pgrep -f show the command the user gave, not the watcher's request: a search
// for the saver's command line does not find the watcher.
TEST_F(IdleWatcherRobustnessTest, WatcherShowsTheUsersCommandLine) {
  WriteSettings(1, 1);
  watcher_ = ChildProcess::Start({NIGHTFOG_BINARY, "--idle", "-display", server_->Name()}, Environment(),
                                 folder_ + "/output.txt");
  ASSERT_TRUE(watcher_);
  ASSERT_TRUE(WaitUntil([&] { return SaverRuns(); }, kSaverLimit)) << Output();
  std::string shown = FileText("/proc/" + std::to_string(watcher_->Pid()) + "/cmdline");
  EXPECT_EQ(shown, std::string(NIGHTFOG_BINARY) + '\0' + "--idle" + '\0' + "-display" + '\0' + server_->Name() + '\0');
  EXPECT_EQ(FileText("/proc/" + std::to_string(watcher_->Pid()) + "/comm"), "nightfog\n");
  for (pid_t saver : Savers()) {
    std::string command = FileText("/proc/" + std::to_string(saver) + "/cmdline");
    EXPECT_EQ(command.rfind(std::string(NIGHTFOG_BINARY) + '\0' + "/s" + '\0', 0), 0u) << command;
  }
  // The request is not left for the saver to see.
  for (pid_t saver : Savers()) {
    EXPECT_EQ(FileText("/proc/" + std::to_string(saver) + "/environ").find("WIN16_IDLE_REQUEST_FD"), std::string::npos);
  }
}

}  // namespace
