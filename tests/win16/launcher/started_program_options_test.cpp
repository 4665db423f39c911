// What a program started by a run is told: the run's Windows directory and display, and
// nothing from a headless run that has no deadline to end it by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win16/launcher/launch_options.h"
#include "win16/launcher/started_program_options.h"

namespace win16::launcher {
namespace {

// A program with a frame timer, so that --frames is one of its options.
const Win16LaunchDescription kProgram = {"1", "", nullptr, 0, nullptr, 0, "Main", 1, 0, 0, nullptr, 0, 0};

TEST(StartedProgramOptions, TheRunsWindowsDirectoryAndDisplay) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> started;
  };
  const Case kCases[] = {
      {{}, {"--windir", "/w"}},
      {{"--display", ":7", "--trace", "t.txt"},
       {"--windir", "/w", "--display", ":7"}},
      {{"--headless", "--size", "320x200", "--until", "5000", "--script", "s.txt"},
       {"--windir", "/w", "--headless", "--size", "320x200", "--until", "5000"}},
      {{"--headless", "--until", "0"}, {"--windir", "/w", "--headless", "--size", "640x480", "--until", "0"}},
      {{"--headless"}, {}},
      {{"--headless", "--frames", "10"}, {}},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "program");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions(static_cast<int>(words.size()), argv.data(), &kProgram, &options, &error))
        << error;
    EXPECT_EQ(StartedProgramOptions(options, "/w"), c.started) << words.size();
  }
}

}  // namespace
}  // namespace win16::launcher
