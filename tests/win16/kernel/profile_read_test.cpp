/*
 * Checks what the private profile calls return for strings, integers and key lists, on
 * well-formed, damaged and absent files. The fixture gives each test a fresh temporary folder as
 * the Windows directory with its own copy of control.ini, so a test can overwrite or add files
 * without touching the source tree. Tests name files without a path and the calls look them up in
 * that folder. Anything a test needs beyond the fixture's copy is written before its first read.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "tests/cp932_password_entry.h"
#include "tests/support/temp_folder.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"

namespace {

using nightfog_test::ReadBytes;
using nightfog_test::SourceFile;
using nightfog_test::TempFolder;
using nightfog_test::WriteBytes;

using nightfog_test::kPasswordKey;
using nightfog_test::kPasswordSection;
// The same key with every second byte that looks like a lower-case letter upper-cased:
// other characters, which must not match.
const char kPasswordKeyFolded[] = "\x83\x50\x83\x58\x83\x8f\x81\x5b\x83\x48";

class ProfileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(windir.path().empty());
    WriteBytes(windir / "control.ini",
               ReadBytes(SourceFile("tests/win16/kernel/fixtures/control.ini")));
    win16::SetWindowsDirectory(windir.path());
  }
  // The Windows directory is a process-wide setting, so it is reset before the member folder is
  // destroyed.
  void TearDown() override { win16::SetWindowsDirectory(""); }

  // Returns at most 255 characters. The length check holds only for a single value: a null key
  // yields a list with embedded zeros, where strlen stops at the first name.
  std::string ReadString(const char* section, const char* key, const char* fallback = "<none>",
                         const char* file = "control.ini") {
    char buffer[256];
    short n = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, file);
    EXPECT_EQ(n, static_cast<short>(std::strlen(buffer)));
    return buffer;
  }

  TempFolder windir;
};

struct ReadCase {
  const char* section;
  const char* key;
  const char* expected;
};

// A lookup that folded case byte by byte, ignoring two-byte characters, would match the folded key
// and return K#Q2 instead of the fallback.
TEST_F(ProfileRead, FindsValuesIgnoringAsciiCaseOnly) {
  const ReadCase cases[] = {
      {"ScreenSaver.Vesko", "Speed", "50"},
      {"SCREENSAVER.VESKO", "speed", "50"},
      {"ScreenSaver.Vesko", "Stars", "12"},  // blanks around key and value dropped
      {kPasswordSection, kPasswordKey, "K#Q2"},
      {"desktop", "ScreenSaveTimeOut", "120"},
      {"boot.description", "keyboard.typ", "Enhanced 101 or 102 key US and Non US keyboards"},
      // Not there: commented out, in another section, no such section, folded second byte.
      {"ScreenSaver.Vesko", "Point Star", "<none>"},
      {"Desktop", "Speed", "<none>"},
      {"Screen Saver", "Speed", "<none>"},
      {kPasswordSection, kPasswordKeyFolded, "<none>"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadString(c.section, c.key), c.expected) << c.section << " / " << c.key;
  }
  EXPECT_EQ(ReadString("ScreenSaver.Vesko", "Speed", "<none>", "missing.ini"), "<none>");
}

TEST_F(ProfileRead, IntegersReadLikeTheirTextAndWrapTo16Bits) {
  // 10^1000 is divisible by 2^16, so subtracting 1 leaves 65535; 70000 likewise leaves 4464, and
  // -5 reads as 65531.
  std::string manyNines(1000, '9');  // 10^1000 - 1, which is 65535 modulo 2^16
  WriteBytes(windir / "numbers.ini", "[N]\nplain= 42\nnegative=-5\nplus=+7\nletters=abc\n"
                                     "empty=\ntrailing=12abc\nbig=70000\nmost=-32768\n"
                                     "wrap=65536\nsign=-\nhuge=" + manyNines + "\n");
  struct IntCase {
    const char* key;
    UINT expected;
  } cases[] = {
      {"plain", 42},   {"negative", 65531}, {"plus", 7},   {"letters", 0}, {"empty", 0},
      {"trailing", 12}, {"big", 4464},      {"most", 32768}, {"wrap", 0},  {"sign", 0},
      {"huge", 65535}, {"missing", 65535},
  };
  // The default of -1 comes back as 65535, which sets a missing key apart from a present one
  // without digits, which reads as 0.
  for (const IntCase& c : cases) {
    EXPECT_EQ(GetPrivateProfileInt("N", c.key, -1, "numbers.ini"), c.expected) << c.key;
  }
  EXPECT_EQ(GetPrivateProfileInt("Elsewhere", "plain", 50, "numbers.ini"), 50);
  EXPECT_EQ(GetPrivateProfileInt("N", "plain", 50, "nowhere.ini"), 50);
  EXPECT_EQ(GetPrivateProfileInt(kPasswordSection, kPasswordKeyFolded, 3, "control.ini"), 3);
}

TEST_F(ProfileRead, StringIsCutToTheBufferAndTerminated) {
  struct CutCase {
    const char* key;
    const char* fallback;
    short size;
    const char* expected;
  } cases[] = {
      {"display.drv", "x", 4, "VGA"},
      {"display.drv", "x", 3, "VG"},
      {"display.drv", "x", 1, ""},
      {"missing", "fallback", 5, "fall"},
      {"missing", nullptr, 5, ""},
  };
  // The size counts the terminator, so 4 leaves room for VGA and 3 only for VG. The fallback is
  // cut the same way, and a null one reads as empty.
  for (const CutCase& c : cases) {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    short n = GetPrivateProfileString("boot.description", c.key, c.fallback, buffer, c.size,
                                      "control.ini");
    EXPECT_STREQ(buffer, c.expected) << c.key << " size " << c.size;
    EXPECT_EQ(n, static_cast<short>(std::strlen(c.expected)));
    EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
  }
}

TEST_F(ProfileRead, NullKeyListsTheSectionsKeys) {
  char buffer[128];
  short n = GetPrivateProfileString("Desktop", nullptr, "", buffer, sizeof buffer, "control.ini");
  const char expected[] =
      "Pattern\0Wallpaper\0GridGranularity\0ScreenSaveActive\0ScreenSaveTimeOut\0";
  // The count takes in the zero after each name but not the extra one that ends the list: 69 of
  // the 70 bytes. Comparing n + 1 bytes checks that last zero too.
  ASSERT_EQ(n, static_cast<short>(sizeof expected - 1));
  EXPECT_EQ(std::string(buffer, n + 1), std::string(expected, sizeof expected));

  char small[12];
  n = GetPrivateProfileString("Desktop", nullptr, "", small, sizeof small, "control.ini");
  // A list that does not fit is cut inside a name and still ends in two zeros: 8 bytes for
  // Pattern, 2 for Wa, then the zeros fill the 12.
  EXPECT_EQ(n, 10);
  EXPECT_EQ(std::string(small, sizeof small), std::string("Pattern\0Wa\0\0", 12));
}

TEST_F(ProfileRead, DamagedFileReadsWhatIsThere) {
  // The explicit length keeps the leading zero byte from ending the string. The header without its
  // closing bracket still opens section Broken, where the keys below are found.
  std::string garbage("\x00\xff\xfe[\r\r=\x81\n[Broken\n\x01\x02=\x03\n", 22);
  std::string longLine(4 << 20, 'x');
  std::string longValue = "long=" + std::string(2 << 20, 'v');
  std::string bytes = garbage + longLine + "\r\n" + longValue + "\r\n" +
                      std::string("nul=a\0b\r\n", 9) + "[ScreenSaver.Vesko]\r\nSpeed=77";
  WriteBytes(windir / "control.ini", bytes);
  EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Vesko", "Speed", 50, "control.ini"), 77);
  EXPECT_EQ(ReadString("Broken", "long").size(), 255u);
  EXPECT_EQ(GetPrivateProfileInt("Broken", "long", 50, "control.ini"), 0);
  EXPECT_EQ(ReadString("Broken", "nul"), "a");
}

TEST_F(ProfileRead, FolderOrOtherNonFileReadsAsMissing) {
  std::filesystem::create_directory(windir / "folder.ini");
  EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Vesko", "Speed", 50, "folder.ini"), 50);
  EXPECT_EQ(ReadString("ScreenSaver.Vesko", "Speed", "<none>", ""), "<none>");
}

}  // namespace
