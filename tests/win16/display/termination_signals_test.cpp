// The termination handler runs between any two instructions of the program: it must
// leave errno as it found it, even when its wake-up write fails.
#include "win16/display/termination_signals.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace win16 {
namespace {

TEST(TerminationSignalsTest, TheHandlerKeepsErrnoWhenItsWakeUpCannotBeWritten) {
  InstallTerminationHandlers();
  // Nobody drains the self-pipe here: once it is full the handler's write fails (EAGAIN).
  for (int i = 0; i < 1 << 17; ++i) ASSERT_EQ(std::raise(SIGTERM), 0);
  for (int raised : {SIGTERM, SIGINT}) {
    errno = EDOM;
    ASSERT_EQ(std::raise(raised), 0);
    EXPECT_EQ(errno, EDOM) << "after signal " << raised;
    EXPECT_EQ(CaughtTerminationSignal(), raised);
  }
  EXPECT_TRUE(TakeTerminationRequest());
  EXPECT_FALSE(TakeTerminationRequest());
}

}  // namespace
}  // namespace win16
