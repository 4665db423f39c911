// The launcher's desktop options: how the words are read, what hack mode and the
// setting flags become, and that the settings description for XScreenSaver agrees
// with both the options and the saver's own defaults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "saver/settings.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/launcher/launch_options.h"

namespace win16::launcher {
namespace {

constexpr const char* kSection = "ScreenSaver.Vesko";

using Settings = std::vector<std::pair<std::string, std::string>>;

std::pair<int16_t, int16_t> Size(int16_t w, int16_t h) { return {w, h}; }

// Builds an argv the way main would get it, with a program name in front. The name goes in before
// any pointer is taken, because inserting moves the strings; the pointers lead into words, which
// lives until the return. Settling runs only after a successful parse, so a refused command line
// leaves its message in error and goes no further.
bool Parse(std::vector<std::string> words, LaunchOptions* options, std::string* error) {
  words.insert(words.begin(), "nightfog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  if (!ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), options, error)) return false;
  SettleDesktopOptions(options);
  return true;
}

// For words that must be accepted. A function that returns a value cannot use ASSERT_TRUE, so a
// failed parse is recorded with its message and the caller still gets the options as they stand.
LaunchOptions Parsed(std::vector<std::string> words) {
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(Parse(words, &options, &error)) << error;
  return options;
}

class DesktopOptionsTest : public ::testing::Test {
 protected:
  // This variable alone selects a window to draw in, so one inherited from the desktop, or left by
  // the test that sets it, would change the results of the others.
  void SetUp() override { unsetenv("XSCREENSAVER_WINDOW"); }
};

TEST_F(DesktopOptionsTest, WindowsAndHackModeAreChosenByTheirWords) {
  LaunchOptions preview = Parsed({"--window", "800x600", "/s"});
  EXPECT_EQ(preview.desktop.previewSize, Size(800, 600));
  EXPECT_FALSE(preview.desktop.HackMode());

  // A window of its own runs the saver when no command line is given.
  LaunchOptions hackWindow = Parsed({"-window"});
  // The single-dash spelling takes no size and gets 640x480, while --window above reads its size
  // from the next word.
  EXPECT_EQ(hackWindow.desktop.previewSize, Size(640, 480));
  EXPECT_EQ(hackWindow.commandLine, "/s");

  LaunchOptions root = Parsed({"-root", "-fps"});
  EXPECT_TRUE(root.desktop.hackRoot);
  EXPECT_TRUE(root.desktop.showFrameRate);
  EXPECT_EQ(root.commandLine, "/s");

  // Ids are read as hexadecimal with 0x or as decimal; 0x1e00004 and 31457284 are the same number.
  EXPECT_EQ(Parsed({"--window-id", "0x1e00004"}).desktop.hackWindow, 0x1e00004ul);
  EXPECT_EQ(Parsed({"-window-id", "31457284"}).desktop.hackWindow, 31457284ul);

  // The saver's own single-dash commands are no options.
  LaunchOptions command = Parsed({"--headless", "-s"});
  // The word is passed on as typed, not turned into "/s".
  EXPECT_EQ(command.commandLine, "-s");
  EXPECT_FALSE(command.desktop.HackMode());
  EXPECT_EQ(Parsed({"--headless", "-c"}).commandLine, "-c");
  EXPECT_EQ(Parsed({"--headless"}).commandLine, "");
}

TEST_F(DesktopOptionsTest, DaemonWindowInTheEnvironmentSelectsHackModeUnlessOneIsGiven) {
  setenv("XSCREENSAVER_WINDOW", "0x2a", 1);
  LaunchOptions fromDaemon = Parsed({"--root"});
  EXPECT_EQ(fromDaemon.desktop.hackWindow, 0x2aul);
  EXPECT_EQ(fromDaemon.commandLine, "/s");
  // The variable is enough by itself, without --root; on the next line an explicit id beats it.
  EXPECT_EQ(Parsed({}).desktop.hackWindow, 0x2aul);
  EXPECT_EQ(Parsed({"--window-id", "99"}).desktop.hackWindow, 99ul);
}

TEST_F(DesktopOptionsTest, SettingFlagsBecomeKeysInTheOrderGiven) {
  // Settings form a list, not a map: Speed appears twice, first as 75 from --speed, then as 20
  // from -delay, whose 20000 microseconds are divided down to milliseconds. One --model word
  // writes two keys, so that choosing one model also switches the other off.
  LaunchOptions o = Parsed({"--speed", "75", "--stars", "10", "--model", "rolling", "--solid",
                            "--no-flat", "--no-point", "-delay", "20000", "--gif", "run.gif", "/s"});
  EXPECT_EQ(o.desktop.settings,
            (Settings{{"Speed", "75"},
                      {"Stars", "10"},
                      {"Rolling Plane", "1"},
                      {"Fling Stars", "0"},
                      {"Solid Star", "1"},
                      {"Flat Star", "0"},
                      {"Point Star", "0"},
                      {"Speed", "20"}}));
  EXPECT_EQ(o.desktop.gifPath, "run.gif");
  EXPECT_EQ(Parsed({"--model", "fling", "--no-solid", "--flat", "--point"}).desktop.settings,
            (Settings{{"Rolling Plane", "0"},
                      {"Fling Stars", "1"},
                      {"Solid Star", "0"},
                      {"Flat Star", "1"},
                      {"Point Star", "1"}}));
}

TEST_F(DesktopOptionsTest, BadValuesAreRefusedWithWhatWasExpected) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  // Besides plain words, the table tries a zero width, a zero id, digits with letters after them,
  // a negative number, one too large (70000) and a missing value. Each message repeats the option
  // as it was typed, with one dash or two.
  const Case cases[] = {
      {{"--window", "big"}, "--window expects WIDTHxHEIGHT"},
      {{"--window", "0x600"}, "--window expects WIDTHxHEIGHT"},
      {{"--window-id", "0"}, "--window-id expects an X11 window id"},
      {{"-window-id", "12ab"}, "-window-id expects an X11 window id"},
      {{"--model", "tree"}, "--model expects fling or rolling"},
      {{"--speed", "-1"}, "--speed expects milliseconds"},
      {{"--speed", "70000"}, "--speed expects milliseconds"},
      {{"--stars", "many"}, "--stars expects a number"},
      {{"-delay", "soon"}, "-delay expects microseconds"},
      {{"--gif"}, "--gif needs FILE"},
  };
  for (const Case& c : cases) {
    LaunchOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.words, &options, &error)) << c.words[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Flags lie over the profile: a key with a flag is answered by the flag, a key without one still
// comes from the file, and the file itself is never changed.
TEST_F(DesktopOptionsTest, FlagsAnswerTheSettingsReadsAndWriteNothing) {
  std::string folder = (std::filesystem::temp_directory_path() / "nightfog-flags-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  SetWindowsDirectory(folder);
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // anything reads it.
  std::ofstream(folder + "/control.ini") << "[ScreenSaver.Vesko]\nSpeed=10\nStars=5\n";
  ApplySettingFlags(Parsed({"--speed", "75", "--model", "rolling"}).desktop);
  // Each fallback differs from the expected answer (50 against 75 here, 3 against 5 below), so a
  // read that found neither flag nor file could not pass.
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Speed", 50, "control.ini"), 75);
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Stars", 3, "control.ini"), 5);  // no flag: the file
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Rolling Plane", 0, "control.ini"), 1);
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Fling Stars", 1, "control.ini"), 0);
  std::ifstream in(folder + "/control.ini");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "[ScreenSaver.Vesko]\nSpeed=10\nStars=5\n");
  std::filesystem::remove_all(folder);
}

// The settings description lets XScreenSaver's settings tool write our flags: what it
// writes at each control's default must be what the saver does without any flag.
TEST_F(DesktopOptionsTest, SettingsDescriptionDefaultsAreTheSaversOwn) {
  // NIGHTFOG_SOURCE_DIR has to be set for this test; there is no fallback folder here.
  std::ifstream in(std::string(std::getenv("NIGHTFOG_SOURCE_DIR")) +
                   "/resources/desktop/nightfog.xml");
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(xml.empty());
  EXPECT_NE(xml.find("<command arg=\"--root\"/>"), std::string::npos);

  struct Number {
    const char* id;
    const char* key;
    int builtIn;
  };
  const Number numbers[] = {{"speed", "Speed", settings::speed}, {"stars", "Stars", settings::stars}};
  for (const Number& n : numbers) {
    std::smatch m;
    // The attributes must stand in the order id, arg, default, and [^>]* keeps the match inside
    // one element. The first group is the flag, the second the default value.
    std::regex control("<number id=\"" + std::string(n.id) +
                       "\"[^>]*arg=\"(--[a-z]+) %\"[^>]*default=\"([0-9]+)\"");
    ASSERT_TRUE(std::regex_search(xml, m, control)) << n.id;
    LaunchOptions o = Parsed({m[1].str(), m[2].str()});
    // Feeding the control's own flag and default through the parser ties three things together:
    // the description, the key the flag writes and the saver's built-in value.
    EXPECT_EQ(o.desktop.settings, (Settings{{n.key, std::to_string(n.builtIn)}})) << n.id;
  }

  // A box that is set by default says how to unset it, and the other way round.
  struct Boolean {
    const char* id;
    const char* key;
    int builtIn;
  };
  const Boolean booleans[] = {{"solid", "Solid Star", settings::solidStar},
                              {"flat", "Flat Star", settings::flatStar},
                              {"point", "Point Star", settings::pointStar}};
  for (const Boolean& b : booleans) {
    std::smatch m;
    // A control names only the flag for leaving its default state. With arg-unset="--no-solid" the
    // box starts ticked, so the built-in value must be nonzero and the flag must write "0"; with
    // arg-set both are reversed.
    std::regex control("<boolean id=\"" + std::string(b.id) + "\"[^>]*arg-(set|unset)=\"([^\"]+)\"");
    ASSERT_TRUE(std::regex_search(xml, m, control)) << b.id;
    bool onByDefault = m[1] == "unset";
    EXPECT_EQ(onByDefault, b.builtIn != 0) << b.id;
    LaunchOptions o = Parsed({m[2].str()});
    EXPECT_EQ(o.desktop.settings, (Settings{{b.key, onByDefault ? "0" : "1"}})) << b.id;
  }

  // The model's first option (the default) writes nothing; the other selects its model.
  EXPECT_EQ(settings::flingStars, 1);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<option id=\"fling\"[^>]*/>")));
  EXPECT_EQ(m.str().find("arg-set"), std::string::npos);
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<option id=\"rolling\"[^>]*arg-set=\"([^\"]+)\"")));
  std::string words = m[1].str();
  size_t blank = words.find(' ');
  // The attribute holds flag and value in one string, such as "--model rolling", while the parser
  // expects separate words, so it is cut at the first blank.
  LaunchOptions o = Parsed({words.substr(0, blank), words.substr(blank + 1)});
  EXPECT_EQ(o.desktop.settings, (Settings{{"Rolling Plane", "1"}, {"Fling Stars", "0"}}));
}

}  // namespace
}  // namespace win16::launcher
