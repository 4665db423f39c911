/*
 * Checks how the Windows directory is chosen: a module named DEMO is registered, then each row
 * sets the option and the environment and compares the resulting path.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/support/scoped_environment.h"
#include "win16/kernel/config.h"
#include "win16/kernel/module.h"

namespace {

using nightfog_test::ScopedEnvironment;

struct DirectoryCase {
  const char* windirOption;
  const char* windirVariable;
  const char* configHome;
  const char* expected;
};

// The folder and its variable are named after the running module.
TEST(WindowsDirectory, OptionThenVariableThenConfigFolder) {
  static const Win16Module kDemo{"DEMO", "a demo", nullptr, 0, nullptr, nullptr, 0, nullptr, 0, nullptr};
  win16::RegisterLoadedModule(kDemo);
  // Empty counts as not given: the row of empty strings ends in the same folder under HOME as the
  // row with null variables.
  const DirectoryCase cases[] = {
      {"/opt/win", "/env/win", "/xdg", "/opt/win"},
      {"", "/env/win", "/xdg", "/env/win"},
      {"", nullptr, "/xdg", "/xdg/demo"},
      {"", "", "", "/home/someone/.config/demo"},
      {"", nullptr, nullptr, "/home/someone/.config/demo"},
  };
  ScopedEnvironment home("HOME", "/home/someone");
  // A variable with another program's prefix must have no effect, so no row expects its path.
  ScopedEnvironment otherProgram("NIGHTFOG_WINDIR", "/not/this/program");
  for (const DirectoryCase& c : cases) {
    ScopedEnvironment windir("DEMO_WINDIR", c.windirVariable);
    ScopedEnvironment xdg("XDG_CONFIG_HOME", c.configHome);
    win16::SetWindowsDirectory(c.windirOption);
    EXPECT_EQ(win16::GetWindowsDirectoryPath(), c.expected);
  }
  win16::SetWindowsDirectory("");
}

}  // namespace
