// The saver's back-off on a clock the test moves: each abnormal end in a row holds the
// next saver back twice as long (1, 2, 4 ... s, at most a minute), a normal end lets the
// next start at once. The saver is a real process that ends at once.
#include "win16/launcher/idle/saver_process.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using win16::launcher::SaverProcess;
using win16::launcher::WatcherClock;
using namespace std::chrono_literals;

class MovedClock : public WatcherClock {
 public:
  Clock::time_point Now() const override { return now_; }
  void Move(std::chrono::milliseconds by) { now_ += by; }

 private:
  Clock::time_point now_ = Clock::time_point{} + 24h;
};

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

TEST(SaverProcessTest, AbnormalEndsInARowDoubleTheWaitUpToAMinuteAndANormalEndClearsIt) {
  MovedClock clock;
  ScriptedSaver saver(clock);
  const int expectedMs[] = {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
  for (int wait : expectedMs) {
    SCOPED_TRACE(wait);
    ASSERT_EQ(saver.Saver().MsUntilNextStart(), 0);
    EXPECT_EQ(saver.Run(1), "the saver ended with status 1; the next one waits at least " +
                                std::to_string(wait / 1000) + " s");
    EXPECT_EQ(saver.Saver().MsUntilNextStart(), wait);
    clock.Move(std::chrono::milliseconds(wait - 1));
    EXPECT_EQ(saver.Saver().MsUntilNextStart(), 1);
    clock.Move(1ms);
  }
  // One that ends well: no wait after it, and the count starts again from 1 s.
  EXPECT_EQ(saver.Run(0), "normally");
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 0);
  EXPECT_NE(saver.Run(3), "normally");
  EXPECT_EQ(saver.Saver().MsUntilNextStart(), 1000);
}

}  // namespace
