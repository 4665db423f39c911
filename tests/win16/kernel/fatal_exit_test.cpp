#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "win16/kernel/fatal.h"
#include "win16/kernel/kernel.h"

// Where the test that runs out of memory keeps its blocks, seen from outside.
char* volatile exhaustedBlock = nullptr;

namespace {

using nightfog_test::RunInChild;

// What the user reads: the message after the program's name, on a line of its own.
std::string Said(const std::string& message) {
  // The forked child inherits this glibc variable, so the parent can build the same prefix.
  return std::string(program_invocation_short_name) + ": " + message + "\n";
}

void ReportAtExit() { std::fputs("atexit ran\n", stderr); }

void BoxToStderr(LPCSTR message) {
  std::fprintf(stderr, "box[%s]\n", message);
  std::fflush(stderr);
}

TEST(FatalAppExit, WritesPrefixedMessageAndEndsWithStatus3) {
  auto result = RunInChild([] { FatalAppExit(0, "CEyeSDK3::Flash()\tSelect no mode"); });
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.errorOutput, Said("CEyeSDK3::Flash()\tSelect no mode"));
}

TEST(FatalAppExit, RunsNoFurtherProgramCode) {
  auto result = RunInChild([] {
    // An ordinary exit() would run this handler and add its line to the output compared below.
    std::atexit(ReportAtExit);
    FatalAppExit(0, "Too Many Stars");
    std::fputs("returned\n", stderr);
  });
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.errorOutput, Said("Too Many Stars"));
}

TEST(FatalAppExit, ShowsTheBoxAfterStandardError) {
  auto result = RunInChild([] {
    win16::fatalMessageBox = BoxToStderr;
    FatalAppExit(0, "Insuficient Memory");
  });
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.errorOutput, Said("Insuficient Memory") + "box[Insuficient Memory]\n");
}

TEST(FatalAppExit, BoxThatFailsFatallyEndsTheProcess) {
  auto result = RunInChild([] {
    // The handler enters FatalAppExit again. Both messages appear once, so the second call must
    // not open the box again.
    win16::fatalMessageBox = [](LPCSTR) { FatalAppExit(0, "box failed"); };
    FatalAppExit(0, "Too Many Stars");
  });
  EXPECT_EQ(result.status, 3);
  EXPECT_EQ(result.errorOutput, Said("Too Many Stars") + Said("box failed"));
}

// The exit is often for want of memory: it must need none itself, and a box that
// cannot get any must not keep the process from ending.
TEST(FatalAppExit, EndsWhenMemoryIsExhausted) {
#if !defined(__SANITIZE_ADDRESS__)
  auto exhausted = RunInChild([] {
    rlimit limit{64 << 20, 64 << 20};
    ::setrlimit(RLIMIT_DATA, &limit);
    // Every block escapes: an allocation nothing can see may be left out by the
    // compiler, and the loop with it.
    for (char* block; (block = new (std::nothrow) char[1 << 16]) != nullptr;) exhaustedBlock = block;
    FatalAppExit(0, "Too Many Stars");
  });
  EXPECT_EQ(exhausted.status, 3);
  EXPECT_EQ(exhausted.errorOutput, Said("Too Many Stars"));
#endif
  auto boxWithoutMemory = RunInChild([] {
    win16::fatalMessageBox = [](LPCSTR) { throw std::bad_alloc(); };
    FatalAppExit(0, "Too Many Stars");
  });
  EXPECT_EQ(boxWithoutMemory.status, 3);
  EXPECT_EQ(boxWithoutMemory.errorOutput, Said("Too Many Stars"));
}

TEST(FatalAppExit, NullMessageStillEnds) {
  auto result = RunInChild([] { FatalAppExit(0, nullptr); });
  EXPECT_EQ(result.status, 3);
  // Null reads as an empty message, so the prefix and line end remain.
  EXPECT_EQ(result.errorOutput, Said(""));
}

}  // namespace
