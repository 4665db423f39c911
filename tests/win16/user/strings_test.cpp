/*
 * Checks the string services of USER: loading from a module's string table, changing case,
 * comparing and formatting. The load tests share a small table that is registered anew for each
 * test, while the others need no module and no display. Cases sit in tables that a loop runs
 * through, and where a call returns a length, it is compared with the strlen of the expected text.
 * Double-byte text appears throughout, because its second bytes can look like ASCII letters and
 * lengths count bytes, not characters.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "win16/kernel/module.h"
#include "win16/user/user.h"

namespace {

// The ids have gaps on purpose of the lookup test: 1005 lies between existing ids and has to be
// reported as missing.
const StringResource kStrings[] = {
    {1001, "control.ini"},
    {1003, "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68"},  // "パスワード"
    {1007, "ScreenSaver.Vesko"},
};
// The 3 is the number of entries in kStrings and has to change with it.
const Win16Module kModule = {"NIGHTFOG", "SCRNSAVE : Vesko(small)", nullptr, 0, nullptr,
                             nullptr,    0,                         kStrings, 3, nullptr};

class LoadStringTest : public ::testing::Test {
 protected:
  void SetUp() override { instance = win16::RegisterLoadedModule(kModule); }
  HINSTANCE instance = 0;
};

// The size counts the terminator: with 8, "control.ini" is cut to the seven bytes of "control",
// and with 1 only the terminator fits.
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
    // The filler makes a stray write visible. The byte at index size is the first one LoadString
    // may not touch, so a case's size has to stay below 64 for that check to remain inside the
    // buffer.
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
  // The call above emptied the buffer, so it is filled again to show that the second failure
  // clears it too.
  std::strcpy(buffer, "garbage");
  EXPECT_EQ(LoadString(HINSTANCE(HandleValue(instance) + 1), 1007, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
}

// With size 0 there is no room even for a terminator, so unlike a missing id this leaves the old
// text in place.
TEST_F(LoadStringTest, ZeroSizeWritesNothing) {
  char buffer[4] = "abc";
  EXPECT_EQ(LoadString(instance, 1007, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");
}

}  // namespace

namespace {

// The lower-case check starts from upper, not from text, so "Speed 50" goes to "SPEED 50" and from
// there to "speed 50".
struct FoldCase {
  std::string text;
  std::string upper;
  std::string lower;
};

// Second bytes 0x70 ('p') and 0x50 ('P') belong to different characters and must stay.
TEST(AnsiCase, ChangesAsciiLettersOnly) {
  // In the third case the p and P right after 0x83 are second bytes and stay, while the b that
  // follows is a character of its own and changes.
  const FoldCase cases[] = {
      {"Speed 50", "SPEED 50", "speed 50"},
      {"\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68", "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68",
       "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68"},
      {"a\x83pb\x83Pc", "A\x83pB\x83PC", "a\x83pb\x83Pc"},
      {"\xb6\xde\xb4x", "\xb6\xde\xb4X", "\xb6\xde\xb4x"},  // half-width katakana: one byte each
      {"z\x83", "Z\x83", "z\x83"},                        // a lead byte cut off by the end
      {"", "", ""},
  };
  for (const FoldCase& c : cases) {
    std::string upper = c.text;
    // The change is made in place and the same pointer comes back.
    EXPECT_EQ(AnsiUpper(upper.data()), upper.data());
    EXPECT_EQ(upper, c.upper);
    std::string lower = c.upper;
    EXPECT_EQ(AnsiLower(lower.data()), lower.data());
    EXPECT_EQ(lower, c.lower);
  }
}

// The pointer value itself is the character here: 'q' goes in and 'Q' comes back in pointer form,
// with no string in memory behind it.
TEST(AnsiCase, PointerBelow64KIsOneCharacter) {
  EXPECT_EQ(AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q'))),
            reinterpret_cast<LPSTR>(static_cast<uintptr_t>('Q')));
  EXPECT_EQ(AnsiLower(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('Q'))),
            reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q')));
}

struct CompareCase {
  const char* a;
  const char* b;
  short ignoringCase;
  short exact;
};

TEST(StringCompare, OrdersBytesWithAndWithoutCase) {
  // Results are exactly -1, 0 or 1. "PWProtected" sorts before "pwprotected" when case counts, as
  // 'P' is 0x50 and 'p' is 0x70. Byte 0x81 is 129 and sorts after 'a' at 97; read as a signed char
  // it would be negative and come first.
  const CompareCase cases[] = {
      {"PWProtected", "pwprotected", 0, -1},
      {"abc", "abd", -1, -1},
      {"b", "A", 1, 1},
      {"ab", "abc", -1, -1},
      {"", "", 0, 0},
      {"\x83\x70", "\x83\x50", 1, 1},  // two different katakana
      {"\x81\x5b", "a", 1, 1},         // bytes compare as unsigned
      {"x", nullptr, 1, 1},
  };
  for (const CompareCase& c : cases) {
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.ignoringCase) << c.a;
    // Swapping the arguments has to flip the sign, which also puts the null pointer on the left
    // once.
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.ignoringCase) << c.a;
    EXPECT_EQ(lstrcmp(c.a, c.b), c.exact) << c.a;
  }
  EXPECT_EQ(lstrlen("\x83\x70\x83\x58"), 4);
  EXPECT_EQ(lstrlen(""), 0);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

// Each case carries its own call, since the arguments differ in number and type and could not
// share one table column.
struct FormatCase {
  const char* expected;
  short (*format)(LPSTR buffer);
};

TEST(Wsprintf, Win16FormatSubset) {
  // Without an l, numbers are cut to 16 bits: -5 with %u prints 65536 - 5 = 65531, and 65535 with
  // %d prints -1. The sign counts towards a zero-padded width, so %05d of -42 is -0042. An
  // unsupported conversion such as %5.1f leaves just its letter.
  const FormatCase cases[] = {
      {"50", [](LPSTR b) { return wsprintf(b, "%u", 50); }},
      {"65531", [](LPSTR b) { return wsprintf(b, "%u", -5); }},
      {"38", [](LPSTR b) { return wsprintf(b, "%u", static_cast<UINT>(38)); }},
      {"-1", [](LPSTR b) { return wsprintf(b, "%d", 65535); }},
      {"-32768 7", [](LPSTR b) { return wsprintf(b, "%d %i", -32768, 7); }},
      {"beef BEEF 0xff", [](LPSTR b) { return wsprintf(b, "%x %X %#x", 0xBEEF, 0xBEEF, 255); }},
      {"-100000 4294967295 12345678",
       [](LPSTR b) {
         // The l prefix reads all 32 bits, so these values come out uncut.
         return wsprintf(b, "%ld %lu %lx", static_cast<LONG>(-100000),
                         static_cast<DWORD>(0xFFFFFFFF), static_cast<DWORD>(0x12345678));
       }},
      {"   42|42   |-0042|007",
       [](LPSTR b) { return wsprintf(b, "%5d|%-5d|%05d|%.3u", 42, 42, -42, 7); }},
      {"A abc|abc   |abcdef|ab",
       [](LPSTR b) { return wsprintf(b, "%c %s|%-6s|%3s|%.2s", 'A', "abc", "abc", "abcdef",
                                     "abcdef"); }},
      {"(null)", [](LPSTR b) { return wsprintf(b, "%s", static_cast<LPCSTR>(nullptr)); }},
      {"100% f", [](LPSTR b) { return wsprintf(b, "100%% %5.1f"); }},
      {"\x83\x70=1", [](LPSTR b) { return wsprintf(b, "%s=%u", "\x83\x70", 1); }},
  };
  for (const FormatCase& c : cases) {
    char buffer[64];
    short n = c.format(buffer);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(n, static_cast<short>(std::strlen(c.expected)));
  }
}

// The limit of 1024 includes the terminator, which leaves 1023 bytes of text; the 5 from %u no
// longer fits. The buffer is larger than the limit so that its byte 1024 can show whether anything
// was written beyond.
TEST(Wsprintf, OutputStopsAt1024BytesWithTerminator) {
  std::string longText(2000, 'x');
  std::string buffer(1100, '#');
  short n = wsprintf(buffer.data(), "%s%u", longText.c_str(), 5);
  EXPECT_EQ(n, 1023);
  EXPECT_EQ(buffer.substr(0, 1023), longText.substr(0, 1023));
  EXPECT_EQ(buffer[1023], '\0');
  EXPECT_EQ(buffer[1024], '#');
}

}  // namespace
