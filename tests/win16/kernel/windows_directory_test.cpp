#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "win16/kernel/config.h"

namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct DirectoryCase {
  const char* windirOption;
  const char* windirVariable;
  const char* configHome;
  const char* expected;
};

TEST(WindowsDirectory, OptionThenVariableThenConfigFolder) {
  const DirectoryCase cases[] = {
      {"/opt/win", "/env/win", "/xdg", "/opt/win"},
      {"", "/env/win", "/xdg", "/env/win"},
      {"", nullptr, "/xdg", "/xdg/nightfog"},
      {"", "", "", "/home/someone/.config/nightfog"},
      {"", nullptr, nullptr, "/home/someone/.config/nightfog"},
  };
  ScopedEnvironment home("HOME", "/home/someone");
  for (const DirectoryCase& c : cases) {
    ScopedEnvironment windir("NIGHTFOG_WINDIR", c.windirVariable);
    ScopedEnvironment xdg("XDG_CONFIG_HOME", c.configHome);
    win16::SetWindowsDirectory(c.windirOption);
    EXPECT_EQ(win16::GetWindowsDirectoryPath(), c.expected);
  }
  win16::SetWindowsDirectory("");
}

}  // namespace
