// What a man page's OPTIONS section lists, for the tests that hold a page to the option
// table of its program.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace nightfog_test {

// A file of the source tree, whole.
inline std::string SourceText(const std::string& path) {
  std::ifstream in(std::string(std::getenv("NIGHTFOG_SOURCE_DIR")) + "/" + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The option names in the tags of the OPTIONS section (the line after .TP).
inline std::set<std::string> ManPageOptions(const std::string& page) {
  std::set<std::string> names;
  size_t start = page.find("\n.SH OPTIONS\n");
  size_t end = page.find("\n.SH ", start + 1);
  std::istringstream lines(page.substr(start, end - start));
  bool tag = false;
  const std::regex option(R"((^|[\s,"])--?([a-z][a-z0-9-]*))");
  for (std::string line; std::getline(lines, line);) {
    if (tag) {
      line = std::regex_replace(line, std::regex(R"(\\f[BIRP])"), "");
      line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
      for (std::sregex_iterator it(line.begin(), line.end(), option), none; it != none; ++it) {
        names.insert((*it)[2]);
      }
    }
    tag = line == ".TP";
  }
  return names;
}

}  // namespace nightfog_test
