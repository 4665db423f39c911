// The launcher's options, read for a small made-up program: the spellings of the
// screen-saver conventions, the program's own words, values after "=" or apart, the
// program's setting flags, and the refusals.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <iterator>

#include "win16/launcher/display_choice.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {
namespace {

// Both words are run commands, and "/s" comes first on purpose: it is the command line expected
// wherever a window or hack option is given without a run word. A run word that is given keeps its
// own spelling, so "-S" stays "-S".
const LPCSTR kRun[] = {"/s", "-s"};
const LPCSTR kConfigure[] = {"-c"};
// One choice may write several keys: "b" gives Mode=2 and then Extra=0, while "a" writes Mode
// alone and leaves Extra unmentioned.
const SettingChoice kModes[] = {{"a", {{"Mode", "1"}}}, {"b", {{"Mode", "2"}, {"Extra", "0"}}}};
// A nullptr in writes stands for the value given on the command line, and a literal such as "1" is
// written as it is. The range is checked on the number as typed and the divisor applied for the
// key, so pause accepts up to 99999 but writes at most 99.
const SettingFlag kFlags[] = {
    {.name = "level", .argument = "N", .help = "the level", .writes = {{"Level", nullptr}},
     .minimum = 0, .maximum = 9},
    {.name = "pause", .argument = "US", .help = "the pause", .writes = {{"Pause", nullptr}},
     .minimum = 0, .maximum = 99999, .divisor = 1000},
    {.name = "fast", .argument = nullptr, .help = "go fast", .writes = {{"Fast", "1"}}},
    {.name = "mode", .argument = "a|b", .help = "the mode", .writes = {}, .choices = kModes,
     .choiceCount = std::size(kModes)},
    {.name = "loud", .argument = "0|1", .help = "loudly", .writes = {{"Loud", nullptr}},
     .minimum = 0, .maximum = 1, .onOff = true},
};
// The members are filled by position, so a new field in the description has to be added here and
// in kDialogProgram at the same place, or the later values shift.
const Win16LaunchDescription kProgram = {
    "9.9",  "/s runs it", kRun, std::size(kRun), kConfigure, std::size(kConfigure), "Main",
    7,      1,            2,    kFlags,          std::size(kFlags),                  0,
};

// The words are taken by value because argv needs writable text. The program's name goes in before
// any pointer is taken, since inserting moves the strings and would leave earlier pointers
// dangling. The closing null is not counted in argc. Both vectors die on return, so whatever the
// options keep must be a copy.
bool Parse(std::vector<std::string> words, LaunchOptions* options, std::string* error) {
  words.insert(words.begin(), "tiny");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ParseLaunchOptions(static_cast<int>(words.size()), argv.data(), &kProgram, options, error);
}

// For words that must be accepted. A refusal fails the test with the parser's message but does not
// stop it, because ASSERT cannot be used in a function that returns a value; the caller then goes
// on with whatever was filled in.
LaunchOptions Parsed(std::vector<std::string> words) {
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(Parse(words, &options, &error)) << error;
  return options;
}

class LaunchOptionsTest : public ::testing::Test {
 protected:
  // A daemon's window in the environment turns a run into a hack, which would change most results
  // here. Clearing it before each test guards against the caller's environment and against the
  // tests below that set it and leave it set.
  void SetUp() override { unsetenv("XSCREENSAVER_WINDOW"); }
};

TEST_F(LaunchOptionsTest, HabitualHackFlagsAnywhereStillRunTheProgram) {
  struct Case {
    std::vector<std::string> words;
    const char* commandLine;
  };
  // Accepted flags vanish from the command line and the other words are joined by single spaces:
  // "two --headless words" becomes "two words". "-visual" also swallows its value, so "default"
  // does not reach the program. After "--" nothing is an option any more, and "--headless" is
  // passed on as text.
  const Case cases[] = {
      {{"-mono", "-root"}, "/s"},
      {{"--mono", "--root"}, "/s"},
      {{"-install", "-noinstall", "-visual", "default", "-pair", "-sync", "-no-fps", "-root"}, "/s"},
      {{"--visual=default", "--install", "--pair", "-root"}, "/s"},
      {{"-root", "-mono"}, "/s"},
      {{"/s", "-mono"}, "/s"},
      {{"-s"}, "-s"},
      {{"-S", "-root"}, "-S"},
      {{"-c", "-fps"}, "-c"},
      {{"two", "--headless", "words"}, "two words"},
      {{"--", "-x", "--headless"}, "-x --headless"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    // The last case has no words, and front() on an empty vector is undefined.
    std::string shown = c.words.empty() ? "(none)" : c.words.front();
    EXPECT_EQ(Parsed(c.words).commandLine, c.commandLine) << shown;
  }
  LaunchOptions later = Parsed({"two", "--headless", "words"});
  EXPECT_TRUE(later.headless) << "an option after a command word is still an option";
  // A program word as an option's value stays that value.
  LaunchOptions value = Parsed({"--trace", "-s", "-c"});
  EXPECT_EQ(value.tracePath, "-s");
  EXPECT_EQ(value.commandLine, "-c");
}

TEST_F(LaunchOptionsTest, WindowsDisplaysAndHackModeAreChosenByTheirWords) {
  LaunchOptions window = Parsed({"-window"});
  EXPECT_TRUE(window.server.InAWindow());
  EXPECT_FALSE(window.server.geometry.has_value());
  EXPECT_EQ(window.commandLine, "/s") << "a window of its own runs the program's first run command";

  LaunchOptions placed = Parsed({"-geometry", "300x200+10+20"});
  EXPECT_TRUE(placed.server.InAWindow());
  EXPECT_EQ(placed.server.geometry->width, 300);
  // The extra parentheses are needed: the preprocessor would otherwise split the macro's arguments
  // at the comma inside the braces.
  EXPECT_EQ(placed.server.geometry->y, (EdgeOffset{20, false}));
  // Hack mode wins over a geometry, even one given before it.
  EXPECT_FALSE(Parsed({"-geometry", "300x200", "-root"}).server.InAWindow())
      << "hack mode draws where the daemon says";

  LaunchOptions root = Parsed({"-root", "-fps", "-display", ":7"});
  EXPECT_TRUE(root.server.hackRoot);
  EXPECT_TRUE(root.server.showFrameRate);
  EXPECT_EQ(root.server.xDisplay, ":7");
  // Of two contradicting flags the later one counts.
  EXPECT_FALSE(Parsed({"-fps", "-no-fps"}).server.showFrameRate);

  // Hexadecimal and decimal are both read, and these two spell the same window: 0x1e00004 is
  // 31457284.
  EXPECT_EQ(Parsed({"--window-id", "0x1e00004"}).server.hackWindow, 0x1e00004ul);
  EXPECT_EQ(Parsed({"-window-id=31457284"}).server.hackWindow, 31457284ul);
}

// The display is told what the run shows: a run command is the saver, any other command
// line the program's dialog; a window of its own is a preview, a daemon's a hack.
TEST_F(LaunchOptionsTest, TheRunsModeFollowsItsWords) {
  using Mode = DriverRequest::Mode;
  struct Case {
    std::vector<std::string> words;
    Mode mode;
  };
  // "-window" and "-root" also end up with the command line "/s", so the mode has to be decided by
  // the display options first; going by the command line alone would make both Saver. Anything
  // that is not a run word is a dialog, which covers the empty line and "/c", a word that
  // kConfigure does not list.
  const Case cases[] = {
      {{"/s"}, Mode::Saver},        {{"/S"}, Mode::Saver},
      {{"-s"}, Mode::Saver},        {{"-c"}, Mode::Dialog},
      {{}, Mode::Dialog},           {{"/c", "1234"}, Mode::Dialog},
      {{"-window"}, Mode::Preview}, {{"-root"}, Mode::Hack},
      {{"-window-id", "5"}, Mode::Hack},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& w : c.words) joined += w + " ";
    EXPECT_EQ(RunMode(Parsed(c.words), &kProgram), c.mode) << joined;
  }
}

TEST_F(LaunchOptionsTest, DaemonWindowInTheEnvironmentSelectsHackModeUnlessOneIsGiven) {
  setenv("XSCREENSAVER_WINDOW", "0x2a", 1);
  LaunchOptions fromDaemon = Parsed({"--root"});
  EXPECT_EQ(fromDaemon.server.hackWindow, 0x2aul);
  EXPECT_EQ(fromDaemon.commandLine, "/s");
  // The variable alone is enough, without "-root"; an explicit window id still goes before it.
  EXPECT_EQ(Parsed({}).server.hackWindow, 0x2aul);
  EXPECT_EQ(Parsed({"--window-id", "99"}).server.hackWindow, 99ul);
}

TEST_F(LaunchOptionsTest, ValuesComeAfterEqualsOrAsTheNextWordWithOneDashOrTwo) {
  // The first element names its type so that the list's type can be deduced; the other three are
  // converted to it.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--size=800x600", "--frames=3"}, {"--size", "800x600", "--frames", "3"},
        {"-size=800x600", "-frames", "3"}, {"-size", "800x600", "-frames=3"}}) {
    // "--size" is refused without "--headless", so each spelling gets it added, on a copy because
    // the loop's words are const.
    std::vector<std::string> headless = words;
    headless.push_back("--headless");
    LaunchOptions o = Parsed(headless);
    EXPECT_EQ(o.width, 800) << words[0];
    EXPECT_EQ(o.height, 600) << words[0];
    EXPECT_EQ(o.frames, 3u) << words[0];
  }
  EXPECT_TRUE(Parsed({"-h"}).help);
  EXPECT_TRUE(Parsed({"-help"}).help);
  EXPECT_TRUE(Parsed({"--version"}).version);
  EXPECT_EQ(Parsed({"--trace="}).tracePath, "") << "an empty value is a value";
}

TEST_F(LaunchOptionsTest, SettingFlagsOfTheProgramBecomeKeysInTheOrderGiven) {
  LaunchOptions o = Parsed({"--level", "4", "-fast", "--mode=b", "-pause", "20999", "-level=0"});
  // Settings are a list and not a map: the second Level is appended and the first stays, so the
  // order must be kept for the later one to win when they are applied in turn. Pause shows the
  // divisor dropping the remainder: 20999 / 1000 gives 20.
  EXPECT_EQ(o.settings, (SettingValues{{"Level", "4"},
                                      {"Fast", "1"},
                                      {"Mode", "2"},
                                      {"Extra", "0"},
                                      {"Pause", "20"},
                                      {"Level", "0"}}));
  EXPECT_EQ(Parsed({"--headless"}).settings, SettingValues{});
}

// A switch is on alone, off as --no-NAME, and takes its value after "=" or as the next
// word when that is a number, never leaving the number to the command line.
TEST_F(LaunchOptionsTest, SwitchesTakeEverySpellingAndChoicesAnyCase) {
  struct Case {
    std::vector<std::string> words;
    SettingValues settings;
    const char* commandLine;
  };
  // "--no-lo" shows that a shortened name works behind "no-" too. The negated form takes no value,
  // so the "1" after it stays on the command line, whereas in "--loud 1" it is consumed. "-s" is
  // no number, so it remains the run command.
  const Case cases[] = {
      {{"--loud", "/s"}, {{"Loud", "1"}}, "/s"},
      {{"-loud=1", "/s"}, {{"Loud", "1"}}, "/s"},
      {{"--loud", "1", "/s"}, {{"Loud", "1"}}, "/s"},
      {{"--loud", "0", "/s"}, {{"Loud", "0"}}, "/s"},
      {{"--loud=0"}, {{"Loud", "0"}}, ""},
      {{"--no-loud", "/s"}, {{"Loud", "0"}}, "/s"},
      {{"--no-lo", "1"}, {{"Loud", "0"}}, "1"},
      {{"--loud", "-s"}, {{"Loud", "1"}}, "-s"},
      {{"--mode", "B"}, {{"Mode", "2"}, {"Extra", "0"}}, ""},
      {{"--mode=A", "/s"}, {{"Mode", "1"}}, "/s"},
  };
  for (const Case& c : cases) {
    LaunchOptions o = Parsed(c.words);
    EXPECT_EQ(o.settings, c.settings) << c.words[0] << " " << c.words.back();
    EXPECT_EQ(o.commandLine, c.commandLine) << c.words[0] << " " << c.words.back();
  }
}

// X geometries as X reads them: each part may be left out, an offset with "-" counts from
// the right or bottom edge.
TEST_F(LaunchOptionsTest, GeometryIsReadAsXReadsIt) {
  using Offset = std::optional<EdgeOffset>;
  struct Case {
    const char* text;
    std::optional<int16_t> width, height;
    Offset x, y;
  };
  // "-0" and "+0" are different places, the far edge and the near one, which is why an offset
  // carries a flag beside its number. A single offset is the horizontal one. 32767 is the largest
  // value that fits the int16_t fields.
  const Case good[] = {
      {"300x200", 300, 200, {}, {}},
      {"300X200", 300, 200, {}, {}},
      {"=300x200+1+2", 300, 200, EdgeOffset{1, false}, EdgeOffset{2, false}},
      {"320x200-0-0", 320, 200, EdgeOffset{0, true}, EdgeOffset{0, true}},
      {"320x200-10+20", 320, 200, EdgeOffset{10, true}, EdgeOffset{20, false}},
      {"+5+6", {}, {}, EdgeOffset{5, false}, EdgeOffset{6, false}},
      {"-5-6", {}, {}, EdgeOffset{5, true}, EdgeOffset{6, true}},
      {"+7", {}, {}, EdgeOffset{7, false}, {}},
      {"300", 300, {}, {}, {}},
      {"x200", {}, 200, {}, {}},
      {"32767x1+32767-32767", 32767, 1, EdgeOffset{32767, false}, EdgeOffset{32767, true}},
  };
  for (const Case& c : good) {
    std::optional<Geometry> g = ParseGeometry(c.text);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(g.has_value()) << c.text;
    EXPECT_EQ(g->width, c.width) << c.text;
    EXPECT_EQ(g->height, c.height) << c.text;
    EXPECT_EQ(g->x, c.x) << c.text;
    EXPECT_EQ(g->y, c.y) << c.text;
  }
  // Each text breaks one rule: nothing given at all, a size of zero, a sign or "x" without its
  // number, two signs together, a third offset, spaces or letters left over, or 32768, one past
  // the range. "X200" fails although "300X200" is read: a leading capital X does not introduce a
  // height.
  for (const char* bad : {"", "=", "0x200", "300x0", "300x", "x", "X200", "300x200+", "300x200+1+",
                          "300x200++1", "300x200+-1+2", "300x200+1+2+3", "300x200 ", " 300x200",
                          "32768x200", "300x200+32768+0", "300y200", "-x", "300x200+1x"}) {
    EXPECT_FALSE(ParseGeometry(bad).has_value()) << "\"" << bad << "\"";
  }
  LaunchOptions corner = Parsed({"-geometry", "320x200-0-0"});
  EXPECT_TRUE(corner.server.InAWindow());
  EXPECT_EQ(corner.server.geometry->x, (EdgeOffset{0, true}));
}

TEST_F(LaunchOptionsTest, RefusalsNameTheWordAndSayWhy) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  // Messages repeat the option with the dashes it was typed with, but without "=value". "-win" is
  // ambiguous because it starts three names, while "-window" is an exact name and is accepted
  // although "--window-id" starts with it. A number after a switch is taken even when out of
  // range, so "--loud 7" is an error and not a command word.
  const Case cases[] = {
      {{"-bogus"}, "unknown option -bogus"},
      {{"--bogus=1", "/s"}, "unknown option --bogus"},
      {{"/s", "-x"}, "unknown option -x"},
      {{"-hx"}, "unknown option -hx"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--frames"}, "--frames needs N"},
      {{"-win"}, "ambiguous option -win (--windir, --window-id, --window)"},
      {{"--size", "wide"}, "--size expects WIDTHxHEIGHT"},
      {{"-geometry", "0x600"}, "-geometry expects an X geometry"},
      {{"-geometry", "10x10-5+"}, "-geometry expects an X geometry"},
      {{"--loud=2"}, "--loud expects 0 or 1"},
      {{"--loud", "7"}, "--loud expects 0 or 1"},
      {{"--no-loud=1"}, "--no-loud takes no value"},
      {{"--snapshot", "a.png", "/s"}, "--snapshot is for a run on the virtual screen: add --headless"},
      {{"--script=s.txt"}, "--script is for a run on the virtual screen"},
      {{"-root", "-size", "10x10"}, "-size is for a run on the virtual screen"},
      {{"--window-id", "0"}, "--window-id expects an X11 window id"},
      {{"-window-id=12ab"}, "-window-id expects an X11 window id"},
      {{"--level", "10"}, "--level expects a number from 0 to 9"},
      {{"--level=-1"}, "--level expects a number from 0 to 9"},
      {{"--mode", "c"}, "--mode expects a or b"},
      {{"--gif"}, "--gif needs FILE"},
  };
  for (const Case& c : cases) {
    LaunchOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.words, &options, &error)) << c.words[0];
    // Finding the message at position 0 makes this a prefix test, so a refusal may say more after
    // the expected words.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST_F(LaunchOptionsTest, HelpListsEveryOptionOnceAndTheProgramsFlagsApart) {
  std::string help = HelpText("tiny", &kProgram);
  EXPECT_EQ(help.rfind("usage: tiny [OPTION]... [COMMAND LINE]\nThe command line goes to the program: /s runs it.\n", 0), 0u);
  size_t settings = help.find("\nSettings for this run");
  ASSERT_NE(settings, std::string::npos);
  for (const LauncherOption& option : LauncherOptions()) {
    // The space after the name keeps "--window" from matching the line of "--window-id", which
    // would look like a second entry.
    std::string line = std::string("\n  --") + option.name + " " + (option.argument ? option.argument : "");
    size_t at = help.find(line);
    // This also catches an option that is not listed: npos is the largest size_t and so never
    // below the heading's position.
    EXPECT_LT(at, settings) << option.name;
    EXPECT_EQ(help.find(line, at + 1), std::string::npos) << option.name;
  }
  for (const SettingFlag& flag : kFlags) {
    // The search starts at the heading, so a program flag listed among the launcher's own options
    // would not count.
    EXPECT_NE(help.find(std::string("\n  --") + flag.name, settings), std::string::npos) << flag.name;
  }
}

// A dialog of its own: no run command, no frame timer, no command line.
const Win16LaunchDescription kDialogProgram = {
    "9.9", nullptr, nullptr, 0, nullptr, 0, "Dialog", 0, 0, 0, nullptr, 0, 0,
};

TEST_F(LaunchOptionsTest, AProgramWithoutSaverOrFrameTimerIsOfferedOnlyWhatItTakes) {
  // The same steps as Parse, with the other description; here too the name is inserted before the
  // pointers are taken.
  auto parse = [](std::vector<std::string> words, LaunchOptions* options, std::string* error) {
    words.insert(words.begin(), "dialog");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    return ParseLaunchOptions(static_cast<int>(words.size()), argv.data(), &kDialogProgram, options, error);
  };
  const std::string help = HelpText("dialog", &kDialogProgram);
  EXPECT_EQ(help.rfind("usage: dialog [OPTION]...\nAn option", 0), 0u) << help;
  EXPECT_EQ(UsageText("dialog", &kDialogProgram).rfind("usage: dialog [OPTION]...\n", 0), 0u);
  for (const char* word : {"idle", "frames", "root", "window-id", "fps", "no-fps", "mono", "install",
                           "noinstall", "visual", "pair", "sync"}) {
    EXPECT_EQ(help.find(std::string("\n  --") + word + " "), std::string::npos) << word;
    LaunchOptions options;
    std::string error;
    std::vector<std::string> words = {std::string("--") + word};
    // These three take a value elsewhere. With one supplied, a refusal can only be about the
    // option itself and not about a missing value.
    if (std::string(word) == "frames" || std::string(word) == "window-id" || std::string(word) == "visual") {
      words.push_back("1");
    }
    EXPECT_FALSE(parse(words, &options, &error)) << word;
    EXPECT_EQ(error, std::string("unknown option --") + word);
  }
  for (const char* word : {"windir", "headless", "until", "snapshot", "window", "geometry", "display"}) {
    EXPECT_NE(help.find(std::string("\n  --") + word + " "), std::string::npos) << word;
  }
  LaunchOptions options;
  std::string error;
  // "w" belongs to "--windir", so "/s" is the first word left over, and the message names it.
  EXPECT_FALSE(parse({"--windir", "w", "/s"}, &options, &error));
  EXPECT_EQ(error, "this program takes no command line: /s");
  // Nor is it a hack when a daemon's window is in the environment.
  setenv("XSCREENSAVER_WINDOW", "0x2a", 1);
  LaunchOptions fromDaemon;
  ASSERT_TRUE(parse({}, &fromDaemon, &error)) << error;
  // With kProgram the same variable and no words give a hack; a program without a run command
  // ignores it and still parses without error.
  EXPECT_FALSE(fromDaemon.server.HackMode());
}

}  // namespace
}  // namespace win16::launcher
