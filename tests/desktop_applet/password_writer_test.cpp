// The password writer and the saver's gate agree on the scrambled form: what the
// Desktop program stores for a password is exactly what the saver makes of the same
// password typed in any letter case, and a different password makes something else.
#include <gtest/gtest.h>

#include <string>

#include "desktop_applet/password_writer.h"
#include "shell/scramble_password.h"

namespace {

std::string Written(const std::string& password) {
  char text[kMaxPasswordLength + 1] = "";
  password.copy(text, kMaxPasswordLength);
  EncodePassword(text);
  return text;
}

std::string SaverForm(const std::string& typed) {
  char text[kPasswordLength + 1] = "";
  typed.copy(text, kPasswordLength);
  ScramblePassword(text);
  return text;
}

struct WriterCase {
  const char* name;
  std::string password;
  std::string typedAtTheGate;  // the same password as another user might type it
  std::string stored;          // the bytes control.ini holds; empty: not checked here
};

const WriterCase kCases[] = {
    {"six letters", "secret", "SeCrEt", "9j/l>{"},
    {"twenty letters", "abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGOUJKLMNUPQl>m"},
    {"one letter", "x", "X", ""},
    {"digits and symbols", "12&4-", "12&4-", ""},
    // "ﾊﾟｽﾜｰﾄﾞ" in half-width katakana: single bytes above 0xA0
    {"half-width kana", "\xCA\xDF\xBD\xDC\xB0\xC4\xDE", "\xCA\xDF\xBD\xDC\xB0\xC4\xDE", ""},
    // "パスワード" in full-width katakana: double-byte characters
    {"full-width kana", "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68",
     "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68", ""},
    {"kana and letters", "\x83\x70" "ab", "\x83\x70" "AB", ""},
};

TEST(PasswordWriter, StoresWhatTheGateMakesOfTheSamePassword) {
  for (const WriterCase& c : kCases) {
    std::string written = Written(c.password);
    EXPECT_EQ(written, SaverForm(c.typedAtTheGate)) << c.name;
    EXPECT_EQ(written.size(), c.password.size()) << c.name << ": the form keeps the length";
    if (!c.stored.empty()) {
      EXPECT_EQ(written, c.stored) << c.name;
    }
  }
}

// Every byte of the form can stand in a value of the settings file.
TEST(PasswordWriter, TheFormHoldsNoByteTheFileCannotKeep) {
  for (const WriterCase& c : kCases) {
    for (unsigned char byte : Written(c.password)) {
      EXPECT_GT(byte, ' ') << c.name;
      EXPECT_NE(byte, '=') << c.name;
      EXPECT_NE(byte, '[') << c.name;
      EXPECT_NE(byte, ']') << c.name;
    }
  }
}

TEST(PasswordWriter, AnotherPasswordGivesAnotherForm) {
  const char* kPairs[][2] = {
      {"secret", "secreu"}, {"secret", "secre"}, {"ab", "ba"},
      {"\x83\x70\x83\x58", "\x83\x58\x83\x70"},
  };
  for (const auto& pair : kPairs) {
    EXPECT_NE(Written(pair[0]), SaverForm(pair[1])) << pair[0] << " / " << pair[1];
  }
  EXPECT_EQ(Written(""), "");
}

}  // namespace
