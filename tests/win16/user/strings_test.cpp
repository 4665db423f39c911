#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win16/kernel/module.h"
#include "win16/user/user.h"

namespace {

const StringResource kStrings[] = {
    {1001, "control.ini"},
    {1003, "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68"},  // "パスワード"
    {1007, "ScreenSaver.Vesko"},
};
const Win16Module kModule = {"NIGHTFOG", "SCRNSAVE : Vesko(small)", nullptr, 0, nullptr,
                             nullptr,    0,                         kStrings, 3};

class LoadStringTest : public ::testing::Test {
 protected:
  void SetUp() override { instance = win16::RegisterLoadedModule(kModule); }
  HINSTANCE instance = 0;
};

struct LoadCase {
  UINT id;
  short size;
  const char* expected;
};

TEST_F(LoadStringTest, CopiesTruncatesAndTerminates) {
  const LoadCase cases[] = {
      {1007, 40, "ScreenSaver.Vesko"},
      {1001, 12, "control.ini"},  // exactly fits with its terminator
      {1001, 8, "control"},
      {1001, 1, ""},
      {1003, 16, "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68"},
  };
  for (const LoadCase& c : cases) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    short copied = LoadString(instance, c.id, buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.expected) << c.id << " size " << c.size;
    EXPECT_EQ(copied, static_cast<short>(std::strlen(c.expected))) << c.id << " size " << c.size;
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer for " << c.id;
  }
}

TEST_F(LoadStringTest, MissingIdOrInstanceGivesEmptyBuffer) {
  char buffer[8] = "garbage";
  EXPECT_EQ(LoadString(instance, 1005, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  std::strcpy(buffer, "garbage");
  EXPECT_EQ(LoadString(static_cast<HINSTANCE>(instance + 1), 1007, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

TEST_F(LoadStringTest, ZeroSizeWritesNothing) {
  char buffer[4] = "abc";
  EXPECT_EQ(LoadString(instance, 1007, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace
