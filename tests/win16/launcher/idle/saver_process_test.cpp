// The idle watcher's back-offs on a clock the test moves, so that no wait is waited
// through: each failure in a row waits twice as long (1, 2, 4 ... s, at most a
// minute), a success clears it. The saver is a real process that ends at once.
#include "win16/launcher/idle/saver_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/manual_clock.h"

namespace {

using win16::launcher::BackOff;
using win16::launcher::SaverProcess;
using win16::launcher::WatcherClock;
using namespace std::chrono_literals;

using ManualClock = nightfog_test::ManualClockOf<WatcherClock>;

// Reaps the saver once it ended (real time: the process ends at once); what it said.
std::string Ended(SaverProcess& saver) {
  std::string how;
  auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!saver.Reap(&how)) {
    if (std::chrono::steady_clock::now() > deadline) return "did not end";
    std::this_thread::sleep_for(1ms);
  }
  return how.empty() ? "normally" : how;
}

// A saver that ends with the status the test writes to a file.
class ScriptedSaver {
 public:
  explicit ScriptedSaver(const WatcherClock& clock)
      : file_(std::filesystem::temp_directory_path() / ("saver-status-" + std::to_string(::getpid()))),
        saver_("/bin/sh", {"sh", "-c", "exit $(cat \"$0\")", file_.string()}, clock) {}
  ~ScriptedSaver() { std::filesystem::remove(file_); }

  // Runs it once to its end, ending with that status; how it ended.
  std::string Run(int status) {
    std::ofstream(file_) << status << "\n";
    std::string error;
    if (!saver_.Start(&error)) return error;
    return Ended(saver_);
  }
  SaverProcess& Saver() { return saver_; }

 private:
  std::filesystem::path file_;
  SaverProcess saver_;
};

// The wait of both back-offs (savers, the session bus): 1 s, doubled after each further
// failure up to a minute, counted down on the clock, none after a success.
TEST(BackOffTest, DoublesUpToAMinuteCountsDownAndASuccessClearsIt) {
  ManualClock clock;
  BackOff backOff(clock);
  EXPECT_FALSE(backOff.Failing());
  EXPECT_EQ(backOff.MsLeft(), 0);
  const int expectedMs[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
  for (int wait : expectedMs) {
    SCOPED_TRACE(wait);
    EXPECT_EQ(backOff.Failed(), std::chrono::milliseconds(wait));
    EXPECT_TRUE(backOff.Failing());
    EXPECT_EQ(backOff.MsLeft(), wait);
    clock.Advance(std::chrono::milliseconds(wait - 1));
    EXPECT_EQ(backOff.MsLeft(), 1);
    clock.Advance(1ms);
    EXPECT_EQ(backOff.MsLeft(), 0);
  }
  backOff.Succeeded();
  EXPECT_FALSE(backOff.Failing());
  EXPECT_EQ(backOff.MsLeft(), 0);
  EXPECT_EQ(backOff.Failed(), 1s);
}

// A saver that ends abnormally holds the next back, longer when it happens again; one
// that ends well lets the next start at once and the count begin again.
TEST(SaverProcessTest, AbnormalEndsHoldTheNextSaverBackAndANormalEndClearsIt) {
  ManualClock clock;
  ScriptedSaver saver(clock);
  EXPECT_EQ(saver.Run(1), "the saver ended with status 1; the next one waits at least 1 s");
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 1000);
  clock.Advance(1s);
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 0);
  EXPECT_EQ(saver.Run(2), "the saver ended with status 2; the next one waits at least 2 s");
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 2000);
  clock.Advance(2s);
  EXPECT_EQ(saver.Run(0), "normally");
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 0);
  EXPECT_EQ(saver.Run(3), "the saver ended with status 3; the next one waits at least 1 s");
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 1000);
}

}  // namespace
