// The entry point's modes, chosen by the command line, and its exit statuses.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/nightfog_process.h"

namespace nightfog_test {
namespace {

constexpr int kSaverStatus = 0;
constexpr int kConfigureStatus = 1;
constexpr int kLauncherErrorStatus = 2;
constexpr int kFatalStatus = 3;

// The configuration dialog waits for the user; escape cancels it.
constexpr const char* kCancelDialog = "200 key ESCAPE\n";

TEST(EntryPoint, CommandLineChoosesTheMode) {
  struct ModeCase {
    const char* commandLine;
    bool runsSaver;
  };
  const ModeCase kCases[] = {
      {"/s", true},   {"/S", true},    {"-s", true},     {"-S", true},   {"s", true},
      {"S", true},    {"/c", false},   {"/C", false},    {"-c", false},  {"c", false},
      {"", false},    {"/s x", false}, {"/sx", false},   {"x", false},   {"/p 1234", false},
  };
  for (const ModeCase& c : kCases) {
    Sandbox sandbox;
    RunResult run = RunNightfog(sandbox, {.commandLine = c.commandLine,
                                          .script = c.runsSaver ? "" : kCancelDialog,
                                          .frames = 2});
    ASSERT_TRUE(run.exited) << "'" << c.commandLine << "'\n" << run.errorOutput;
    EXPECT_EQ(run.status, c.runsSaver ? kSaverStatus : kConfigureStatus) << "'" << c.commandLine << "'";
    EXPECT_EQ(run.Frames(), c.runsSaver ? 2 : 0) << "'" << c.commandLine << "'";
  }
}

// A saver that has its window, held still while the test runs a
// second program beside it; killed when the object goes.
class HeldSaver {
 public:
  explicit HeldSaver(const Sandbox& sandbox) : sandbox_(sandbox) {
    run_ = StartNightfog(sandbox_, options_);
    const std::string trace = sandbox_.Root() + "/" + options_.tag + "trace.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadFile(trace).find("Rectangle") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run_->Signal(SIGSTOP);
  }
  ~HeldSaver() {
    run_->Signal(SIGKILL);
    run_->Signal(SIGCONT);
    FinishNightfog(sandbox_, options_, std::move(run_));
  }

 private:
  const Sandbox& sandbox_;
  RunOptions options_{.commandLine = "/s", .tag = "held-"};
  std::unique_ptr<ChildProcess> run_;
};

// A headless run is a machine of its own: another one beside it, with the same Windows
// directory, is no previous instance (a second saver on one desktop is the desktop
// tests' business).
TEST(EntryPoint, EveryHeadlessSaverRunsBesideAnother) {
  Sandbox sandbox;
  HeldSaver first(sandbox);
  RunResult second = RunNightfog(sandbox, {.commandLine = "/s", .frames = 2});
  ASSERT_TRUE(second.exited) << second.errorOutput;
  EXPECT_EQ(second.status, kSaverStatus);
  EXPECT_EQ(second.Frames(), 2);
}

TEST(EntryPoint, LauncherErrorsEndWithStatusTwo) {
  Sandbox sandbox;
  RunResult badScript = RunNightfog(sandbox, {.commandLine = "/s", .script = "100 dance\n"});
  EXPECT_EQ(badScript.status, kLauncherErrorStatus) << badScript.errorOutput;
  // A dialog nobody answers: the headless run ends instead of waiting for ever.
  RunResult unanswered = RunNightfog(sandbox, {.commandLine = "/c"});
  EXPECT_EQ(unanswered.status, kLauncherErrorStatus) << unanswered.errorOutput;
  EXPECT_FALSE(sandbox.ReadSettings().has_value());
}

// A habitual hack flag, before or after the others, still runs the saver: never the
// dialog, which would wait for a user who is not there.
TEST(EntryPoint, HackFlagsOfEveryDaemonRunTheSaver) {
  const std::vector<std::vector<std::string>> kFlags = {
      {"-mono", "-root"},
      {"-root", "-mono"},
      {"--mono", "--root"},
      {"-install", "-noinstall", "-visual", "default", "-pair", "-sync", "-root"},
      {"--visual=default", "--install", "--pair", "--root"},
      {"--delay=20000", "--fps", "--no-fps", "--root"},
      {"-window", "-geometry", "300x200+10+10"},
      {"-mono", "-s"},
  };
  for (const std::vector<std::string>& flags : kFlags) {
    Sandbox sandbox;
    RunResult run = RunNightfog(sandbox, {.frames = 2, .launcherOptions = flags});
    ASSERT_TRUE(run.exited) << flags[0] << "\n" << run.errorOutput;
    EXPECT_EQ(run.status, kSaverStatus) << flags[0] << "\n" << run.errorOutput;
    EXPECT_EQ(run.Frames(), 2) << flags[0];
  }
}

TEST(EntryPoint, HelpVersionAndUnknownOptionsAnswerAsEveryProgramDoes) {
  Sandbox sandbox;
  for (const char* help : {"-h", "--help"}) {
    RunResult run = RunNightfog(sandbox, {.trace = false, .launcherOptions = {help}});
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_EQ(run.output.rfind("usage: nightfog [OPTION]... [COMMAND LINE]\n", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\n  --speed MS "), std::string::npos) << "the program's flags too";
  }
  RunResult version = RunNightfog(sandbox, {.trace = false, .launcherOptions = {"--version"}});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "nightfog " NIGHTFOG_VERSION "\n");

  RunResult unknown = RunNightfog(sandbox, {.script = kCancelDialog, .launcherOptions = {"-bogus", "-root"}});
  EXPECT_EQ(unknown.status, kLauncherErrorStatus);
  EXPECT_EQ(unknown.errorOutput,
            "nightfog: unknown option -bogus\nusage: nightfog [OPTION]... [COMMAND LINE]\n"
            "(nightfog --help lists the options)\n");
  EXPECT_EQ(unknown.trace, "") << "nothing ran, no dialog either";
}

// The scene of the largest star count needs far more memory than the run is given.
// The sanitizers reserve more address space than any such limit allows.
TEST(EntryPoint, ExhaustedMemoryEndsWithTheFatalMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a memory limit cannot be combined with the address sanitizer";
#endif
  constexpr size_t kDataLimit = 12 << 20;
  Sandbox sandbox;
  sandbox.WriteSettings("[ScreenSaver.Vesko]\r\nStars=32767\r\n");
  RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .frames = 2, .memoryLimit = kDataLimit});
  ASSERT_TRUE(run.exited) << run.errorOutput;
  EXPECT_EQ(run.status, kFatalStatus);
  EXPECT_EQ(run.errorOutput, "nightfog: Too Many Stars\n");
  EXPECT_EQ(run.Frames(), 0);
}

// Twelve bytes a pixel: the largest screen needs 12 GiB, a run limited to 1 GiB is
// refused before it starts; 3000x3000 (103 MiB) runs.
TEST(EntryPoint, HeadlessScreenThatCannotBeAllocatedIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a memory limit cannot be combined with the address sanitizer";
#endif
  constexpr size_t kDataLimit = size_t{1} << 30;
  Sandbox sandbox;
  RunResult refused = RunNightfog(sandbox, {.commandLine = "/s", .frames = 2,
                                            .launcherOptions = {"--size", "32767x32767"},
                                            .memoryLimit = kDataLimit});
  ASSERT_TRUE(refused.exited) << refused.errorOutput;
  EXPECT_EQ(refused.status, 2);
  // What the run has already is not to be had again: the room is a little under the limit.
  EXPECT_TRUE(refused.errorOutput.starts_with(
      "nightfog: a headless screen of 32767x32767 needs 12.0 GiB (12 bytes a pixel), more than the "))
      << refused.errorOutput;
  EXPECT_TRUE(refused.errorOutput.ends_with(" this run can have; choose a smaller size\n"))
      << refused.errorOutput;
  RunResult fits = RunNightfog(sandbox, {.commandLine = "/s", .frames = 2,
                                         .launcherOptions = {"--size", "3000x3000"},
                                         .memoryLimit = kDataLimit});
  ASSERT_TRUE(fits.exited) << fits.errorOutput;
  EXPECT_EQ(fits.status, 0) << fits.errorOutput;
  EXPECT_EQ(fits.Frames(), 2);
}

// Under a memory limit, whatever the size of the screen and of the settings file, a run
// either runs, is refused before it starts (2), or ends on the fatal path with its
// message (3): never with an uncaught exception or a signal.
TEST(EntryPoint, MemoryThatRunsOutEndsOnTheFatalPathOrIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a memory limit cannot be combined with the address sanitizer";
#endif
  constexpr size_t kDataLimit = 48 << 20;
  struct MemoryCase {
    const char* size;
    size_t settingsBytes;
    bool outputs;  // a snapshot and a recording
  };
  const MemoryCase kCases[] = {
      {"1600x1200", 0, false}, {"1600x1200", 0, true},   {"1900x1900", 0, false},
      {"1900x1900", 0, true},  {"2000x1800", 0, true},   {"640x480", 60 << 20, false},
  };
  for (const MemoryCase& c : kCases) {
    Sandbox sandbox;
    if (c.settingsBytes > 0) {
      sandbox.WriteSettings("[ScreenSaver.Vesko]\r\nStars=5\r\n[Padding]\r\nx=" +
                            std::string(c.settingsBytes, 'z') + "\r\n");
    }
    RunOptions options{.commandLine = "/s", .frames = 2, .trace = false,
                       .launcherOptions = {"--size", c.size}, .memoryLimit = kDataLimit};
    if (c.outputs) {
      options.snapshot = sandbox.Root() + "/out.png";
      options.launcherOptions.insert(options.launcherOptions.end(),
                                     {"--gif", sandbox.Root() + "/out.gif"});
    }
    RunResult run = RunNightfog(sandbox, options);
    const std::string label = std::string(c.size) + (c.outputs ? " with outputs" : "") +
                              (c.settingsBytes ? " with a large settings file" : "");
    ASSERT_TRUE(run.exited) << label << "\n" << run.errorOutput;
    EXPECT_TRUE(run.status == 0 || run.status == 2 || run.status == kFatalStatus)
        << label << ": status " << run.status << "\n" << run.errorOutput;
    if (run.status == 2) {
      EXPECT_NE(run.errorOutput.find("choose a smaller size"), std::string::npos) << label;
    }
    if (run.status == kFatalStatus) {
      EXPECT_NE(run.errorOutput.find("Out of memory"), std::string::npos) << label << "\n"
                                                                         << run.errorOutput;
    }
  }
}

}  // namespace
}  // namespace nightfog_test
