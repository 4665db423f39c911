// WinExec starts only a program in the folder of the running one, by a plain name, and
// nothing in a run that starts no programs.
#include <gtest/gtest.h>

#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"

namespace {

TEST(WinExec, StartsNothingButAProgramBesideThisOne) {
  win16::SetStartedProgramOptions({});
  // This test's own executable is beside itself, but the run starts no programs.
  EXPECT_EQ(WinExec("kernel_program_start_test", 1), WINEXEC_OUT_OF_MEMORY);

  win16::SetStartedProgramOptions({"--windir", "/nonexistent"});
  const char* kRefused[] = {"", "   ", "no-such-program /s", "../kernel/kernel_program_start_test",
                            "/bin/true", "./kernel_program_start_test", "sh -c true"};
  for (const char* commandLine : kRefused) {
    EXPECT_EQ(WinExec(commandLine, 1), WINEXEC_FILE_NOT_FOUND) << "[" << commandLine << "]";
  }
  EXPECT_EQ(WinExec(nullptr, 1), WINEXEC_FILE_NOT_FOUND);
}

}  // namespace
