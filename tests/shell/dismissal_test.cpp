// Dismissal of the running saver by keyboard and mouse, with and without the password
// gate. A dismissed saver stops drawing long before the run's frame limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/cp932_password_entry.h"
#include "tests/support/nightfog_process.h"
#include "win16/gdi/png.h"

namespace nightfog_test {
namespace {

// Two seconds at the default interval of 50 ms; the input comes at one second.
constexpr int kFrameLimit = 40;

struct DismissalCase {
  const char* name;
  const char* script;
  bool dismissed;
};

RunResult RunSaver(const std::string& settings, const std::string& script) {
  Sandbox sandbox;
  if (!settings.empty()) sandbox.WriteSettings(settings);
  return RunNightfog(sandbox, {.commandLine = "/s", .script = script, .frames = kFrameLimit});
}

void ExpectOutcome(const DismissalCase& c, const RunResult& run) {
  ASSERT_TRUE(run.exited) << c.name << "\n" << run.errorOutput;
  EXPECT_EQ(run.status, 0) << c.name << "\n" << run.errorOutput;
  if (c.dismissed) {
    EXPECT_LT(run.Frames(), kFrameLimit) << c.name;
    EXPECT_GT(run.Frames(), 10) << c.name << ": ended before the input came";
  } else {
    EXPECT_EQ(run.Frames(), kFrameLimit) << c.name;
  }
}

TEST(Dismissal, KeysAndMouseWithoutPassword) {
  const DismissalCase kCases[] = {
      {"a key", "1000 key A\n", true},
      {"a system key", "1000 key ALT+X\n", true},
      {"escape", "1000 key ESCAPE\n", true},
      {"F1 during the first ten seconds", "1000 key F1\n", false},
      {"the first movement only takes the reference", "1000 move 5 5\n", false},
      {"2 right and 1 down", "500 move 320 240\n1000 move 322 241\n", false},
      {"2 right and 2 down", "500 move 320 240\n1000 move 322 242\n", true},
      {"3 left", "500 move 320 240\n1000 move 317 240\n", false},
      {"4 up", "500 move 320 240\n1000 move 320 236\n", true},
      {"left click", "1000 click 100 100\n", true},
      {"right click", "1000 click 100 100 right\n", true},
      {"middle click in the corner", "1000 click 639 479 middle\n", true},
  };
  for (const DismissalCase& c : kCases) ExpectOutcome(c, RunSaver("", c.script));
}

// The password section holding a password as the password writer stores it: "secret"
// is "9j/l>{".
std::string StoredPassword(const std::string& scrambled) {
  return std::string("[") + kPasswordSection + "]\r\n" + kPasswordKey + "=" + scrambled + "\r\n";
}
const std::string kProtectedWithoutPassword = "[ScreenSaver.Vesko]\r\nPWProtected=1\r\n";
const std::string kProtected = kProtectedWithoutPassword + StoredPassword("9j/l>{");
// "ABCDEFGHIJKLMNOPQRST", the longest password the writer takes.
// "PASSWORD", "@" and "!@": texts that scramble to the same letters in another case
// ("`" to "K", "C(" to "ih") are not the password.
const std::string kProtectedByPassword = kProtectedWithoutPassword + StoredPassword("I39XhfM9");
const std::string kProtectedByAt = kProtectedWithoutPassword + StoredPassword("k");
const std::string kProtectedByBangAt = kProtectedWithoutPassword + StoredPassword("iH");
const std::string kProtectedByTwenty =
    kProtectedWithoutPassword + StoredPassword("ABCDEFGOUJKLMNUPQl>m");

// F2 opens the gate: it dismisses like any key and types nothing into the dialog.
TEST(Dismissal, PasswordGate) {
  struct GateCase {
    DismissalCase outcome;
    const std::string* settings;
  };
  const std::string unprotected =
      "[ScreenSaver.Vesko]\r\nPWProtected=0\r\n" + StoredPassword("9j/l>{");
  const GateCase kCases[] = {
      {{"protection off", "1000 key F2\n", true}, &unprotected},
      {{"right password", "1000 key F2\n1100 type secret\n1200 key RETURN\n", true}, &kProtected},
      // The key that wakes the saver is not typed into the request it opens.
      {{"woken by a typed letter", "1000 type a\n1100 type secret\n1200 key RETURN\n", true},
       &kProtected},
      {{"woken by a typed space", "1000 type  \n1100 type secret\n1200 key RETURN\n", true},
       &kProtected},
      {{"woken by a click", "1000 click 100 100\n1100 type secret\n1200 key RETURN\n", true},
       &kProtected},
      {{"right password in upper case", "1000 key F2\n1100 type SECRET\n1200 key RETURN\n", true},
       &kProtected},
      {{"right password after a mouse movement",
        "500 move 320 240\n1000 move 400 300\n1100 type Secret\n1200 key RETURN\n", true},
       &kProtected},
      {{"wrong password", "1000 key F2\n1100 type secrets\n1200 key RETURN\n1300 key RETURN\n", false},
       &kProtected},
      {{"wrong password, then the right one",
        "1000 key F2\n1100 type nope\n1200 key RETURN\n1300 key RETURN\n"
        "1400 key F2\n1500 type secret\n1600 key RETURN\n",
        true},
       &kProtected},
      {{"cancel", "1000 key F2\n1100 key ESCAPE\n", false}, &kProtected},
      {{"refused system commands leave the dialog up",
        "1000 key F2\n1050 key ALT+F4\n1060 key CTRL+ESCAPE\n1070 key ALT+TAB\n"
        "1080 key SHIFT+ALT+TAB\n1100 type secret\n1200 key RETURN\n",
        true},
       &kProtected},
      {{"twenty characters", "1000 key F2\n1100 type abcdefghijklmnopqrst\n1200 key RETURN\n", true},
       &kProtectedByTwenty},
      {{"twenty-one characters: the last is refused",
        "1000 key F2\n1100 type abcdefghijklmnopqrstu\n1200 key RETURN\n", true},
       &kProtectedByTwenty},
      {{"nineteen of the twenty",
        "1000 key F2\n1100 type abcdefghijklmnopqrs\n1200 key RETURN\n1300 key RETURN\n", false},
       &kProtectedByTwenty},
      {{"PASSWORD in lower case", "1000 key F2\n1100 type password\n1200 key RETURN\n", true},
       &kProtectedByPassword},
      {{"!@", "1000 key F2\n1100 type !@\n1200 key RETURN\n", true}, &kProtectedByBangAt},
      {{"C( scrambles to !@'s letters in another case",
        "1000 key F2\n1100 type C(\n1200 key RETURN\n1300 key RETURN\n", false},
       &kProtectedByBangAt},
      {{"@", "1000 key F2\n1100 type @\n1200 key RETURN\n", true}, &kProtectedByAt},
      {{"` scrambles to @'s letter in another case",
        "1000 key F2\n1100 type `\n1200 key RETURN\n1300 key RETURN\n", false},
       &kProtectedByAt},
      {{"empty stored password, empty entry", "1000 key F2\n1200 key RETURN\n", true},
       &kProtectedWithoutPassword},
      {{"empty stored password, something typed",
        "1000 key F2\n1100 type x\n1200 key RETURN\n1300 key RETURN\n", false},
       &kProtectedWithoutPassword},
  };
  for (const GateCase& c : kCases) ExpectOutcome(c.outcome, RunSaver(*c.settings, c.outcome.script));
}

// The stop sign of the notice is the only red the screen ever shows.
std::optional<bool> ShowsTheNotice(const std::string& snapshot) {
  win16::Surface screen;
  if (!win16::ReadPng(snapshot.c_str(), &screen)) return std::nullopt;
  constexpr uint32_t kStopRed = 0xFF0000;
  return std::count(screen.pixels.begin(), screen.pixels.end(), kStopRed) > 100;
}

// A wrong answer ends the request with the notice on the screen; its OK takes it away
// and the saver goes on.
TEST(Dismissal, WrongPasswordShowsTheNoticeUntilItsOk) {
  struct WrongCase {
    const char* typed;
    const std::string* settings;
  };
  const WrongCase kCases[] = {
      {"nope", &kProtected},
      {"x", &kProtectedWithoutPassword},
      {"abcdefghijklmnopqrs", &kProtectedByTwenty},
  };
  for (const WrongCase& c : kCases) {
    Sandbox sandbox;
    sandbox.WriteSettings(*c.settings);
    const std::string answered = sandbox.Root() + "/answered.png";
    const std::string acknowledged = sandbox.Root() + "/acknowledged.png";
    const std::string script = std::string("1000 key F2\n1100 type ") + c.typed +
                               "\n1200 key RETURN\n1250 snapshot " + answered +
                               "\n1300 key RETURN\n1350 snapshot " + acknowledged + "\n";
    RunResult run =
        RunNightfog(sandbox, {.commandLine = "/s", .script = script, .frames = kFrameLimit});
    ExpectOutcome({c.typed, script.c_str(), false}, run);
    EXPECT_EQ(ShowsTheNotice(answered), true) << c.typed;
    EXPECT_EQ(ShowsTheNotice(acknowledged), false) << c.typed;
  }
}

// A request cancelled after a movement leaves the saver where the next deactivation asks
// again, and destroying it at the end of the run is one: the end of the run still ends it.
TEST(Dismissal, TheEndOfARunEndsItWhileTheGateWouldAskAgain) {
  const std::string script = "400 key A\n500 move 400 300\n600 key ESCAPE\n";
  const std::vector<std::string> kEnds[] = {{"--until", "3000"}, {"--frames", "100"}};
  for (const std::vector<std::string>& end : kEnds) {
    Sandbox sandbox;
    sandbox.WriteSettings(kProtected);
    RunResult run = RunNightfog(sandbox, {.commandLine = "/s", .script = script, .launcherOptions = end});
    EXPECT_TRUE(run.exited) << end[0] << ": the run did not end\n" << run.errorOutput;
    EXPECT_EQ(run.status, 0) << end[0] << "\n" << run.errorOutput;
  }
}

}  // namespace
}  // namespace nightfog_test
