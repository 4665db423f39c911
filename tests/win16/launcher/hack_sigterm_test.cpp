// In hack mode, SIGTERM ends nightfog by the signal at once: the daemon kills a hack
// when it deactivates, and the desktop must come back without waiting for a frame.
#include <signal.h>

#include <algorithm>

#include "tests/support/desktop_session.h"

namespace {

using nightfog_test::WaitUntil;
using nightfog_test::Whitish;
using nightfog_test::WindowIdArgument;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A hack that ends on the signal takes 2-3 ms; one that lets its frame interval (50 ms)
// run out first takes 30-60 ms. The median of several runs keeps a loaded machine's
// scheduling hiccup from deciding, and 20 ms leaves it room while no frame-bound exit
// gets under it.
constexpr int kRuns = 5;
constexpr auto kExitLimit = 20ms;

using HackSigtermTest = nightfog_test::DesktopSession;

TEST_F(HackSigtermTest, EndsByTheSignalWithinMilliseconds) {
  unsigned long window = client_->CreateWindow(20, 30, 320, 200);
  std::vector<Clock::duration> delays;
  for (int run = 0; run < kRuns; ++run) {
    Start({"--window-id", WindowIdArgument(window)});
    ASSERT_TRUE(WaitUntil([&] { return client_->CountPixels(window, Whitish) > 0; }, 2s))
        << Output();
    Clock::time_point sent = Clock::now();
    program_->Signal(SIGTERM);
    ASSERT_TRUE(program_->WaitExit(2s)) << Output();
    delays.push_back(Clock::now() - sent);
    EXPECT_EQ(program_->TermSignal(), SIGTERM) << Output();
  }
  std::sort(delays.begin(), delays.end());
  auto median = std::chrono::duration_cast<std::chrono::microseconds>(delays[kRuns / 2]);
  RecordProperty("median_exit_us", static_cast<int>(median.count()));
  EXPECT_LE(median, kExitLimit) << "median exit after SIGTERM: " << median.count() << " us";
}

}  // namespace
