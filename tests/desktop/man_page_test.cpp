// The man page of nightfog-desktop lists exactly the options the program takes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "desktop/resources.h"
#include "win16/launcher/launch_options.h"

namespace {

// NIGHTFOG_SOURCE_DIR must be set, since a std::string cannot be built from a null pointer. A file
// that does not open reads as an empty string.
std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(std::getenv("NIGHTFOG_SOURCE_DIR")) + "/" + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The option names in the tags of the OPTIONS section (the line after .TP).
std::set<std::string> ManPageOptions(const std::string& page) {
  std::set<std::string> names;
  size_t start = page.find("\n.SH OPTIONS\n");
  // Searching from start + 1 steps over the OPTIONS heading itself, which also begins with "\n.SH
  // ". When no section follows, end is npos and substr takes the rest of the page.
  size_t end = page.find("\n.SH ", start + 1);
  std::istringstream lines(page.substr(start, end - start));
  bool tag = false;
  const std::regex option(R"((^|[\s,"])--?([a-z][a-z0-9-]*))");
  for (std::string line; std::getline(lines, line);) {
    if (tag) {
      // Font escapes have to go before the match: in \fB\-\-name the dashes would otherwise follow
      // a B, which the pattern does not accept in front of an option.
      line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
      line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
      for (std::sregex_iterator it(line.begin(), line.end(), option), none; it != none; ++it) {
        names.insert((*it)[2]);
      }
    }
    // Set after the line is handled, so the flag covers just the one line that follows .TP.
    tag = line == ".TP";
  }
  return names;
}

TEST(DesktopManPage, ListsExactlyTheOptionsThereAre) {
  std::set<std::string> expected;
  for (const win16::launcher::LauncherOption& option : win16::launcher::LauncherOptions()) {
    expected.insert(option.name);
  }
  for (size_t i = 0; i < desktopLaunch.settingFlagCount; ++i) {
    expected.insert(desktopLaunch.settingFlags[i].name);
  }
  std::string page = SourceFile("desktop/nightfog-desktop.1");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(ManPageOptions(page), expected);
}

}  // namespace
