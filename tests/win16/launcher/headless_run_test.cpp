// The headless launcher end to end: a small program runs in its own process with a
// script, a trace and a snapshot, and what it drew, printed and returned is checked.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win16/gdi/png.h"

// Each test gets a fresh temporary folder, writes its script there if it needs one, and hands
// Launch the command-line words. Launch runs the demo program as a child process, waits for it to
// end, and returns its exit status with all it printed. Traces and snapshots are then read back
// from the same folder. The expected numbers rest on a frame timer that ticks every 50 ms of the
// script's time: frame n draws a 20-pixel line starting at n times the step, and one pixel at x =
// n in row 20.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the child could not be spawned or was ended by a signal, so a crash
// matches none of the expected statuses 0, 2 and 7.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing trace shows up as a failed
// comparison in the test, not as an error here.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

int CountLines(const std::string& text, const std::string& prefix) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // starts-with test; whatever follows the prefix is ignored.
    if (line.rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "nightfog-run-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after this
    // call; dir_ must be set from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File(const std::string& name) const { return dir_ / name; }

  // The temporary stream is closed at the end of the statement, so the script is complete on disk
  // before a launch reads it.
  void WriteScript(const std::string& text) { std::ofstream(File("script.txt")) << text; }

  // Runs the demo to its end and collects its output. It takes the words by value because it adds
  // to them, which lets callers launch the same list again. The wait has no time limit: the words
  // or the script must bring the run to an end.
  RunResult Launch(std::vector<std::string> words) {
    words.insert(words.begin(), {NIGHTFOG_DEMO, "--windir", dir_.string()});
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not change from here until the
    // child is spawned. The list has to end with a null pointer.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output and error go to files, so it cannot block on a full pipe while
    // the parent waits. O_TRUNC clears what an earlier launch in the same test left.
    posix_spawn_file_actions_addopen(&actions, 1, File("out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, File("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult run;
    // posix_spawn takes argv[0] as a path and does not search PATH. The child inherits this
    // process's environment, and with it any display setting.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(File("out.txt"));
    run.err = ReadFile(File("err.txt"));
    return run;
  }

  fs::path dir_;
};

// The script's key has no SHIFT, so the program gets a lower-case q, printed in hexadecimal as 71.
TEST_F(HeadlessRunTest, ScriptedKeyEndsARunThatDrewOnEveryTick) {
  WriteScript("# the program quits on the character q\n\n1000 key Q\n");
  RunResult run = Launch({"--headless", "--script", File("script.txt"), "--trace", File("trace.txt"),
                    "--snapshot", File("end.png"), "/s"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Ticks at 50, 100 ... 950; the key at 1000 comes before the tick due then.
  EXPECT_EQ(run.out, "char 71\nframes 19\n");
  std::string trace = ReadFile(File("trace.txt"));
  EXPECT_EQ(trace.substr(0, trace.find('\n')), "FillRect 0 0 640 480") << "the first showing erases";
  // One clearing rectangle for each frame. It reaches one pixel past the 640x480 screen on every
  // side, so its outline falls outside the picture.
  EXPECT_EQ(CountLines(trace, "Rectangle -1 -1 641 481"), 19);
  // Frame 19 at the default step of 10 starts its line at 190 and ends it at 210.
  EXPECT_NE(trace.find("MoveTo 190 10\nLineTo 210 10\nSetPixel 19 20 FFFFFF\n"), std::string::npos);

  win16::Surface shot;
  ASSERT_TRUE(win16::ReadPng(File("end.png").c_str(), &shot));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // The screen as the last frame left it, before the window went away.
  EXPECT_EQ(shot.At(190, 10), 0xFFFFFFu);
  // The last pixel of the line: it runs from 190 up to, but not including, 210.
  EXPECT_EQ(shot.At(209, 10), 0xFFFFFFu);
  EXPECT_EQ(shot.At(210, 10), 0x000000u) << "the end point is not drawn";
  EXPECT_EQ(shot.At(180, 10), 0x000000u) << "the previous frame was cleared";
  EXPECT_EQ(shot.At(19, 20), 0xFFFFFFu);
  EXPECT_EQ(shot.At(300, 300), 0x000000u);
}

TEST_F(HeadlessRunTest, FramesAndUntilEndTheRunByDestroyingTheProgramsMainWindow) {
  struct Case {
    std::vector<std::string> option;
    const char* expected;
  };
  const Case cases[] = {
      {{"--frames", "5"}, "frames 5\n"},
      // A tick due at the deadline does not run.
      {{"--until", "500"}, "frames 9\n"},
  };
  // With --until 500 the ticks at 50, 100 ... 450 run, which makes nine frames.
  for (const Case& c : cases) {
    std::vector<std::string> words{"--headless"};
    words.insert(words.end(), c.option.begin(), c.option.end());
    words.push_back("/s");
    RunResult run = Launch(words);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.expected) << c.option[0];
  }
}

TEST_F(HeadlessRunTest, TypedTextArrivesOnceAndKeysGetCharactersFromTranslation) {
  // The typed text is everything after "type ", its inner space included: 61, 42, 20, 31. Ticks at
  // 50 to 350 give seven frames, since the q at 400 comes before the tick due then.
  WriteScript("100 type aB 1\n200 key SHIFT+X\n300 key SPACE\n400 type q\n");
  RunResult run = Launch({"--headless", "--script", File("script.txt"), "/s"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "char 61\nchar 42\nchar 20\nchar 31\nchar 58\nchar 20\nchar 71\nframes 7\n");
}

TEST_F(HeadlessRunTest, ScriptSnapshotsShowTheScreenAtTheirTime) {
  WriteScript("120 snapshot " + File("early.png").string() + "\n" +
              "600 snapshot " + File("late.png").string() + "\n");
  // Nothing in the script ends this run; the twelfth frame does. It is due at 600 ms, just late
  // enough for the second snapshot to be taken.
  RunResult run = Launch({"--headless", "--size", "320x200", "--script", File("script.txt"),
                    "--frames", "12", "/s"});
  ASSERT_EQ(run.status, 0) << run.err;
  win16::Surface early, late;
  ASSERT_TRUE(win16::ReadPng(File("early.png").c_str(), &early));
  ASSERT_TRUE(win16::ReadPng(File("late.png").c_str(), &late));
  EXPECT_EQ(early.width, 320);
  // The pixel's column is the frame's number: x = 2 is lit by the second frame, and x = 3 would
  // need a third, due at 150 ms.
  EXPECT_EQ(early.At(2, 20), 0xFFFFFFu) << "two frames drawn by 120 ms";
  EXPECT_EQ(early.At(3, 20), 0x000000u);
  // A snapshot due with a tick is taken first, as input is.
  EXPECT_EQ(late.At(11, 20), 0xFFFFFFu) << "eleven frames drawn before 600 ms";
  EXPECT_EQ(late.At(12, 20), 0x000000u);
}

// The program's module names its own frame timer, main window class and setting flag:
// the launcher counts, traces and overrides them without knowing the program.
TEST_F(HeadlessRunTest, FramesTraceSnapshotAndSettingFlagFollowTheModulesDescription) {
  RunResult run = Launch({"--headless", "--frames", "4", "--trace", File("trace.txt"), "--snapshot",
                          File("end.png"), "-step=30", "/s"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "frames 4\n");
  std::string trace = ReadFile(File("trace.txt"));
  EXPECT_EQ(CountLines(trace, "Rectangle -1 -1 641 481"), 4);
  // The step of 30 puts the fourth frame's line at 4 * 30 = 120, where the default of 10 would put
  // it at 40. The single pixel still moves by one a frame.
  EXPECT_NE(trace.find("MoveTo 120 10\nLineTo 140 10\nSetPixel 4 20 FFFFFF\n"), std::string::npos)
      << trace;

  win16::Surface shot;
  ASSERT_TRUE(win16::ReadPng(File("end.png").c_str(), &shot));
  EXPECT_EQ(shot.At(120, 10), 0xFFFFFFu) << "the fourth frame's line, 30 pixels a step";
  EXPECT_EQ(shot.At(139, 10), 0xFFFFFFu);
  EXPECT_EQ(shot.At(90, 10), 0x000000u) << "the third frame's line was cleared";
  EXPECT_EQ(shot.At(4, 20), 0xFFFFFFu);
}

TEST_F(HeadlessRunTest, RefusalsEndWithStatusTwoAndSayWhy) {
  WriteScript("10 key A\n\n30 jump 1 2\n");
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // The order matters: the code after the loop picks the malformed script as cases[0] and the hint
  // as cases[1]. The hint's case also needs an environment in which no display can be found.
  const Case cases[] = {
      {{"--headless", "--script", File("script.txt"), "/s"}, "line 3: unknown event \"jump\""},
      // The hint names the program as it was called, so it can be run as shown.
      {{"/s"}, std::string("nightfog_demo: no display found; run headless: ") + NIGHTFOG_DEMO +
                   " --headless --frames 100 --snapshot nightfog_demo.png /s\n"},
      {{"--headless", "--bogus", "/s"},
       "nightfog_demo: unknown option --bogus\nusage: nightfog_demo [OPTION]... [COMMAND LINE]\n"},
      {{"--headless", "-c"}, "nightfog_demo: unknown option -c\n"},
      {{"--headless", "-step", "101", "/s"}, "-step expects a number from 0 to 100"},
      {{"--headless", "--size", "wide", "/s"}, "--size expects WIDTHxHEIGHT"},
      {{"--headless", "--frames"}, "--frames needs N"},
      // A count or time too large for the clock says how large it may be.
      {{"--headless", "--frames", "0", "/s"}, "--frames expects a number of frames from 1 to 4294967295"},
      {{"--headless", "--frames", "99999999999", "/s"},
       "--frames expects a number of frames from 1 to 4294967295"},
      {{"--headless", "--until", "99999999999", "/s"},
       "--until expects a time in milliseconds from 0 to 4294967295"},
      {{"--headless", "/idle"}, "no timer is set and no script event is left"},
  };
  for (const Case& c : cases) {
    RunResult run = Launch(c.words);
    EXPECT_EQ(run.status, 2) << c.words.back();
    // The message may stand anywhere in the error output, so a case can give just the part that
    // matters to it.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // The command the hint shows ends by itself, with the picture it names (here in the
  // test's folder).
  std::istringstream hint(cases[1].message.substr(cases[1].message.find(NIGHTFOG_DEMO)));
  // The hint is split at blanks, so the demo's path must contain none, or the count of seven words
  // fails.
  std::vector<std::string> suggested;
  for (std::string word; hint >> word;) suggested.push_back(word);
  ASSERT_EQ(suggested.size(), 7u);
  // Launch puts the program's path in front itself, so the hint's own goes. That moves the
  // picture's name from index 5 to 4, where it is replaced by a path in the test's folder.
  suggested.erase(suggested.begin());
  suggested[4] = File(suggested[4]).string();
  RunResult hinted = Launch(suggested);
  EXPECT_EQ(hinted.status, 0) << hinted.err;
  EXPECT_TRUE(fs::exists(File("nightfog_demo.png")));
  RunResult malformed = Launch(cases[0].words);
  EXPECT_EQ(malformed.out, "") << "a bad script is refused before anything runs";
  // A hack draws into the daemon's window: running headless is no advice there.
  for (const char* hack : {"-root", "-window-id"}) {
    std::vector<std::string> words = {hack};
    // This option takes a value, so it gets one; otherwise the refusal could be about the missing
    // value.
    if (std::string(hack) == "-window-id") words.push_back("0x400001");
    RunResult run = Launch(words);
    EXPECT_EQ(run.status, 2) << hack << "\n" << run.err;
    EXPECT_NE(run.err.find("nightfog_demo: "), std::string::npos) << hack << "\n" << run.err;
    EXPECT_EQ(run.err.find("--headless"), std::string::npos) << hack << "\n" << run.err;
  }
}

TEST_F(HeadlessRunTest, WordsThatAreNoOptionsAreTheCommandLineAndItsResultTheStatus) {
  // Options are taken out and the rest is joined with single blanks, while the two blanks inside
  // the first word survive. After "--" even words that look like options pass through. The 7 is
  // the program's own result.
  RunResult run = Launch({"two  words", "--headless", "--", "-c", "--not-an-option"});
  EXPECT_EQ(run.status, 7);
  EXPECT_EQ(run.out, "command line [two  words -c --not-an-option]\n");

  for (const char* word : {"--help", "-h", "-help"}) {
    RunResult help = Launch({word, "/s"});
    EXPECT_EQ(help.status, 0) << word;
    // Help that was asked for goes to standard output with status 0, while a refusal prints its
    // usage to standard error with status 2.
    EXPECT_EQ(help.err, "") << word;
    EXPECT_EQ(help.out.rfind("usage: nightfog_demo [OPTION]...", 0), 0u) << help.out;
    for (const char* option : {"--headless", "--size", "--frames", "--until", "--script",
                               "--trace", "--snapshot", "--windir", "--version", "--step PIXELS"}) {
      EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
  }
  RunResult version = Launch({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "nightfog_demo 1.2\n");
}

}  // namespace
