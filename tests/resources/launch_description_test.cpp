// What the module tells the launcher: its setting flags answer the saver's own keys in
// its own section, the settings description for XScreenSaver agrees with them and with
// the saver's defaults, and the man page lists exactly the options there are.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "resources/resources.h"
#include "saver/settings.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "tests/man_page_options.h"
#include "win16/launcher/launch_options.h"
#include "win16/launcher/setting_flags.h"

namespace win16::launcher {
namespace {

constexpr const char* kSection = "ScreenSaver.Vesko";

// Builds an argv as main would get it: the program name goes in front, and the closing null
// pointer is not part of the count. words is a copy because argv needs writable pointers into its
// strings, so it may not change size once they are taken.
bool Parse(std::vector<std::string> words, LaunchOptions* options, std::string* error) {
  words.insert(words.begin(), "nightfog");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ParseLaunchOptions(static_cast<int>(words.size()), argv.data(), &nightfogLaunch, options,
                            error);
}

// A refused command line is reported but does not stop the caller, which then compares whatever
// settings were gathered up to that point.
SettingValues SettingsOf(std::vector<std::string> words) {
  LaunchOptions options;
  std::string error;
  EXPECT_TRUE(Parse(words, &options, &error)) << error;
  return options.settings;
}

TEST(LaunchDescription, SettingFlagsBecomeTheSaversKeysInTheOrderGiven) {
  // The list keeps duplicates: --speed 75 and -delay 20000 both write Speed, as separate entries
  // in the order given, the second as 20000 / 1000 = 20. --model writes two keys, first the chosen
  // model as 1, then the other as 0, and /s adds no setting.
  EXPECT_EQ(SettingsOf({"--speed", "75", "--stars", "10", "--model", "rolling", "--solid",
                        "--no-flat", "--no-point", "-delay", "20000", "/s"}),
            (SettingValues{{"Speed", "75"},
                           {"Stars", "10"},
                           {"Rolling Plane", "1"},
                           {"Fling Stars", "0"},
                           {"Solid Star", "1"},
                           {"Flat Star", "0"},
                           {"Point Star", "0"},
                           {"Speed", "20"}}));
  EXPECT_EQ(SettingsOf({"--model", "fling", "--no-solid", "--flat", "--point"}),
            (SettingValues{{"Fling Stars", "1"},
                           {"Rolling Plane", "0"},
                           {"Solid Star", "0"},
                           {"Flat Star", "1"},
                           {"Point Star", "1"}}));
}

// The spellings nightfog-scene takes are nightfog's too; a number after a switch is its
// value, never the saver's command line.
TEST(LaunchDescription, SwitchesTakeTheSceneToolsSpellings) {
  // A commandLine of exactly "/s" shows that the 1 after --solid was taken as its value. The
  // settings are checked through back() because --model puts its own two entries in front of Solid
  // Star.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--headless", "--solid", "1", "--frames", "10", "/s"},
        {"--solid=1", "/s"}, {"--model", "Rolling", "--solid", "/s"}, {"-solid", "1", "/s"}}) {
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(Parse(words, &options, &error)) << error;
    EXPECT_EQ(options.commandLine, "/s") << words[1];
    EXPECT_EQ(options.settings.back(), (std::pair<std::string, std::string>{"Solid Star", "1"})) << words[1];
  }
  EXPECT_EQ(SettingsOf({"--solid", "0", "/s"}), (SettingValues{{"Solid Star", "0"}}));
}

TEST(LaunchDescription, BadValuesAreRefusedWithWhatWasExpected) {
  struct Case {
    std::vector<std::string> words;
    const char* message;
  };
  // The bounds are those of 16-bit numbers, unsigned for Speed and signed for Stars. -delay is
  // divided by 1000 without rounding up, so 65535999 still gives 65535, while 65536000 would give
  // 65536, one more than Speed can hold. The message repeats the option with the dashes it was
  // typed with.
  const Case cases[] = {
      {{"--model", "tree"}, "--model expects fling or rolling"},
      {{"--speed", "-1"}, "--speed expects a number from 0 to 65535"},
      {{"--speed", "70000"}, "--speed expects a number from 0 to 65535"},
      {{"--stars", "many"}, "--stars expects a number from -32768 to 32767"},
      {{"-delay", "soon"}, "-delay expects a number from 0 to 65535999"},
      {{"-delay", "65536000"}, "-delay expects a number from 0 to 65535999"},
  };
  for (const Case& c : cases) {
    LaunchOptions options;
    std::string error;
    EXPECT_FALSE(Parse(c.words, &options, &error)) << c.words[0];
    EXPECT_EQ(error, c.message);
  }
}

TEST(LaunchDescription, FlagsAnswerTheSaversReadsAndWriteNothing) {
  std::string folder = (std::filesystem::temp_directory_path() / "nightfog-flags-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer, and folder
  // holds the real name afterwards.
  ASSERT_TRUE(mkdtemp(folder.data()));
  // Has to come before the profile reads below: they name control.ini without a path, which means
  // the one in the Windows directory.
  SetWindowsDirectory(folder);
  const std::string file = "[ScreenSaver.Vesko]\nSpeed=10\nStars=5\nPWProtected=1\n";
  std::ofstream(folder + "/control.ini") << file;
  HINSTANCE instance = RegisterLoadedModule(nightfogModule);
  ApplySettingValues(nightfogLaunch, instance, SettingsOf({"--speed", "75", "--model", "rolling"}));
  // The default passed to each read differs from the value expected, so a result shows its source:
  // for Speed 75 is the flag, 10 would be the file and 50 the default. The two model keys are not
  // in the file at all, so their values can come from the flags alone.
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Speed", 50, "control.ini"), 75);
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Stars", 3, "control.ini"), 5);  // no flag: the file
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Rolling Plane", 0, "control.ini"), 1);
  EXPECT_EQ(GetPrivateProfileInt(kSection, "Fling Stars", 1, "control.ini"), 0);
  // No flag given here touches PWProtected, so the answer rests on the 1 in the file.
  EXPECT_TRUE(GrabSwitchIsOn(nightfogLaunch, instance)) << "the password switch holds the input";
  // Read back whole, so that even a changed line ending or an added key would show up.
  std::ifstream in(folder + "/control.ini");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, file);
  std::filesystem::remove_all(folder);
}

// The settings description lets XScreenSaver's settings tool write our flags: what it
// writes at each control's default must be what the saver does without any flag.
TEST(LaunchDescription, SettingsDescriptionDefaultsAreTheSaversOwn) {
  std::string xml = nightfog_test::SourceText("resources/freedesktop/nightfog.xml");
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
    // [^>]* keeps the match inside one tag, and arg has to stand before default in it. Group 1 is
    // the flag without its % placeholder, group 2 the default; parsed together they must give the
    // saver's built-in number.
    std::regex control("<number id=\"" + std::string(n.id) +
                       "\"[^>]*arg=\"(--[a-z]+) %\"[^>]*default=\"([0-9]+)\"");
    ASSERT_TRUE(std::regex_search(xml, m, control)) << n.id;
    EXPECT_EQ(SettingsOf({m[1].str(), m[2].str()}), (SettingValues{{n.key, std::to_string(n.builtIn)}}))
        << n.id;
  }

  // A box that is set by default says how to unset it, and the other way round.
  const Number booleans[] = {{"solid", "Solid Star", settings::solidStar},
                             {"flat", "Flat Star", settings::flatStar},
                             {"point", "Point Star", settings::pointStar}};
  // Group 1 tells which way the box is described and group 2 is the flag it writes. A box with
  // arg-unset is on by default, so its flag must turn the key off: for solid, that means Solid
  // Star becomes 0. With arg-set the flag must give 1.
  for (const Number& b : booleans) {
    std::smatch m;
    std::regex control("<boolean id=\"" + std::string(b.id) + "\"[^>]*arg-(set|unset)=\"([^\"]+)\"");
    ASSERT_TRUE(std::regex_search(xml, m, control)) << b.id;
    bool onByDefault = m[1] == "unset";
    EXPECT_EQ(onByDefault, b.builtIn != 0) << b.id;
    EXPECT_EQ(SettingsOf({m[2].str()}), (SettingValues{{b.key, onByDefault ? "0" : "1"}})) << b.id;
  }

  // The model's first option (the default) writes nothing; the other selects its model.
  EXPECT_EQ(settings::flingStars, 1);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<option id=\"fling\"[^>]*/>")));
  EXPECT_EQ(m.str().find("arg-set"), std::string::npos);
  ASSERT_TRUE(std::regex_search(xml, m, std::regex("<option id=\"rolling\"[^>]*arg-set=\"([^\"]+)\"")));
  std::string words = m[1].str();
  // The attribute holds flag and value in one string, while the parser takes them as separate
  // words. Without a blank, npos + 1 wraps to 0, both words become the whole text, and the
  // comparison fails.
  size_t blank = words.find(' ');
  EXPECT_EQ(SettingsOf({words.substr(0, blank), words.substr(blank + 1)}),
            (SettingValues{{"Rolling Plane", "1"}, {"Fling Stars", "0"}}));
}

TEST(LaunchDescription, TheManPageListsExactlyTheOptionsThereAre) {
  std::set<std::string> expected;
  for (const LauncherOption& option : LauncherOptions()) expected.insert(option.name);
  for (size_t i = 0; i < nightfogLaunch.settingFlagCount; ++i) {
    const SettingFlag& flag = nightfogLaunch.settingFlags[i];
    expected.insert(flag.name);
    // An on/off flag is known by two names, so the page has to list both: "solid" also puts
    // "no-solid" in the set. Flags that take a value have just the one.
    if (flag.onOff) expected.insert(std::string("no-") + flag.name);  // the switch's 0
  }
  std::string page = nightfog_test::SourceText("resources/man/nightfog.6");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(nightfog_test::ManPageOptions(page), expected);
}

}  // namespace
}  // namespace win16::launcher
