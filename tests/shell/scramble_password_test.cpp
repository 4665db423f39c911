#include "shell/scramble_password.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Scrambled(std::string text) {
  text.resize(kPasswordLength + 1, '\0');
  ScramblePassword(text.data());
  return text.c_str();
}

// Expected values worked out step by step. "a": 'A' ^ 1 (length) = '@', ^ 0x2A = 'j'.
// "ab", first pass: 'A'^2^0x2A = 'i'; 'B'^2^1^'i' = '('. Second pass from the end:
// '('^2 = '*', '*'^0x2A = 0 is refused; 'i'^2^0^'*' = 'A'.
TEST(ScramblePassword, ExchangesEachCharacterWithLengthPositionAndNeighbour) {
  const std::pair<const char*, const char*> kCases[] = {
      {"", ""},
      {"a", "j"},
      {"ab", "A*"},
      {"abc", "kiC"},
      {"secret", "9j/l>{"},
      {"PASSWORD", "I39XhfM9"},
      {"xxxxxxxxxxxxxxxxxxxx", "L>?LrpJ97Esu@20CrrM/"},
  };
  for (auto [typed, stored] : kCases) EXPECT_EQ(Scrambled(typed), stored) << typed;
}

// One-character texts: 'c' ^ 1, then ^ 0x2A, each step kept only if its result is
// acceptable in a settings value.
TEST(ScramblePassword, KeepsACharacterWhereTheExchangeWouldBeRefused) {
  const std::pair<const char*, const char*> kCases[] = {
      {"!", "!"},        // '!'^1 is the blank, '!'^0x2A a control
      {"\\", "v"},       // '\\'^1 is ']'
      {"u", "~"},        // 0x7E is acceptable,
      {"t", "U"},        // 0x7F to 0x90 are not,
      {"\xBB", "\xBA"},
      {"\xBA", "\x91"},  // 0x91 and 0x92 are,
      {"\xB9", "\x92"},
      {"\xB8", "\xB9"},  // 0x93 to 0x9F are not
      {"\xB4", "\xB5"},  // 0xB4^1^0x2A would be 0x9F
  };
  for (auto [typed, stored] : kCases) EXPECT_EQ(Scrambled(typed), stored) << typed;
}

TEST(ScramblePassword, UpperCasesBeforeScrambling) {
  EXPECT_EQ(Scrambled("Secret"), Scrambled("SECRET"));
  EXPECT_EQ(Scrambled("secret"), Scrambled("SECRET"));
}

}  // namespace
