/*
 * Exercises WritePrivateProfileString on real files: the tests put known bytes in a temporary
 * Windows directory, write through the call, and compare the whole result byte for byte. Writes
 * can wait in a cache, so the disk is read through OnDisk, which flushes first. The Windows
 * directory and the cache outlive a single test, so the fixture class sets the directory up
 * beforehand, then flushes and resets it afterwards. Writes that need dropped rights or a file
 * size limit run in a child process, and the parent then inspects what is left in the folder.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cp932_password_entry.h"
#include "tests/support/child_process.h"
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

// The text with its only occurrence of from replaced.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to) {
  // The text must occur exactly once, or an expectation could be built from the wrong line. When
  // it is missing, at + 1 wraps to 0 and the second search finds nothing either, so only the first
  // check fails.
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
  // Replacing at npos would throw, so a missing text comes back unchanged after the failed check.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The file as the disk holds it once the cache has been written back.
std::string OnDisk(const std::string& path) {
  // Four nulls write back what is pending and drop the cached copy, so bytes that a test puts in
  // the file by hand afterwards are seen by the next call.
  EXPECT_EQ(WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr), TRUE);
  return ReadBytes(path);
}

// The iterator gives names in no fixed order and leaves out "." and "..", so callers compare only
// the count or a list of one name.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class ProfileWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test goes on to write under an empty
    // folder name.
    ASSERT_FALSE(windir.path().empty());
    fixture = ReadBytes(SourceFile("tests/win16/kernel/fixtures/control.ini"));
    ASSERT_FALSE(fixture.empty());
    WriteBytes(ini(), fixture);
    win16::SetWindowsDirectory(windir.path());
  }
  void TearDown() override {
    // The flush comes while windir still exists and is still the Windows directory, so no pending
    // write of this test is carried into the next one.
    WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr);
    win16::SetWindowsDirectory("");
  }

  std::string ini() const { return windir / "control.ini"; }

  TempFolder windir;
  // The original bytes of control.ini, from which the expected results are built.
  std::string fixture;
};

// A null value removes the key and a null key removes the whole section, along with the blank line
// after it. Names match in any case: writing STARS keeps the file's spelling Stars but drops the
// spaces round the equals sign. A new key goes after the last one of its section, before the blank
// line.
TEST_F(ProfileWrite, ChangesOnlyTheLineOfTheKey) {
  struct Change {
    const char* section;
    const char* key;
    const char* value;
    std::string from;
    std::string to;
  } changes[] = {
      {"ScreenSaver.Vesko", "Speed", "60", "Speed=50\r\n", "Speed=60\r\n"},
      {"screensaver.vesko", "STARS", "38", "Stars = 12 \r\n", "Stars=38\r\n"},
      {"ScreenSaver.Vesko", "Point Star", "1", "PWProtected=1\r\n",
       "PWProtected=1\r\nPoint Star=1\r\n"},
      {kPasswordSection, kPasswordKey, "Z", "=K#Q2\r\n", "=Z\r\n"},
      {"ScreenSaver.Vesko", "Speed", nullptr, "Speed=50\r\n", ""},
      {"Desktop", nullptr, nullptr,
       "[Desktop]\r\nPattern=(None)\r\nWallpaper=(None)\r\nGridGranularity=0\r\n"
       "ScreenSaveActive=1\r\nScreenSaveTimeOut=120\r\n\r\n",
       ""},
  };
  for (const Change& c : changes) {
    // Each change starts from the untouched fixture. The flush in the previous round's OnDisk has
    // already dropped the cached copy, so these bytes are what the next write works on.
    WriteBytes(ini(), fixture);
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"), TRUE);
    EXPECT_EQ(OnDisk(ini()), ReplaceOnce(fixture, c.from, c.to)) << c.key;
  }
}

TEST_F(ProfileWrite, NewSectionIsAppendedInTheFilesLineEnding) {
  EXPECT_EQ(WritePrivateProfileString("Fresh", "Key", "v", "control.ini"), TRUE);
  // The blank line before the header is part of what is added: the fixture is kept whole and the
  // new text follows it.
  EXPECT_EQ(OnDisk(ini()), fixture + "\r\n[Fresh]\r\nKey=v\r\n");
}

TEST_F(ProfileWrite, NothingToChangeLeavesTheFileAlone) {
  // The file holds "Stars = 12 " with its spaces. Rewriting the line would give "Stars=12", so
  // equal bytes show that the line was not touched. Removing a key or a section that is not there
  // also counts as success.
  const char* sameValues[][3] = {
      {"ScreenSaver.Vesko", "Stars", "12"},  // same value, spaced differently in the file
      {"ScreenSaver.Vesko", "Missing", nullptr},
      {"Missing", nullptr, nullptr},
  };
  for (const auto& c : sameValues) {
    EXPECT_EQ(WritePrivateProfileString(c[0], c[1], c[2], "control.ini"), TRUE);
    EXPECT_EQ(OnDisk(ini()), fixture);
  }
}

TEST_F(ProfileWrite, TheSaversSettingsRoundTrip) {
  const char* keys[] = {"Speed",       "Stars",         "Solid Star", "Flat Star",
                        "Point Star",  "Rolling Plane", "Fling Stars"};
  // Paired by index with keys. The loops below count to 7, so a new key needs its value here and a
  // higher bound there.
  const UINT values[] = {0, 38, 1, 0, 1, 1, 0};
  for (size_t i = 0; i < 7; ++i) {
    std::string text = std::to_string(values[i]);
    ASSERT_EQ(WritePrivateProfileString("ScreenSaver.Vesko", keys[i], text.c_str(),
                                        "control.ini"),
              TRUE);
  }
  for (size_t i = 0; i < 7; ++i) {
    // No flush comes between the writes and these reads, so the new values must be visible even
    // while they wait in the cache. The default 99 is none of the values, so a lost key cannot
    // pass as a stored 0.
    EXPECT_EQ(GetPrivateProfileInt("ScreenSaver.Vesko", keys[i], 99, "control.ini"), values[i])
        << keys[i];
  }
  // Everything outside the saver's section is still as it was.
  std::string after = OnDisk(ini());
  // The section runs from its header to the first blank line. Its end is looked up separately in
  // each text because the section changes length: "Speed=50" becomes "Speed=0", one byte shorter.
  size_t own = fixture.find("[ScreenSaver.Vesko]");
  size_t next = fixture.find("\r\n\r\n", own);
  EXPECT_EQ(after.substr(0, own), fixture.substr(0, own));
  size_t afterNext = after.find("\r\n\r\n", after.find("[ScreenSaver.Vesko]"));
  EXPECT_EQ(after.substr(afterNext), fixture.substr(next));
}

// One write on a whole small file: before and after are its complete bytes, and a null key or
// value removes, as in the call itself.
struct SmallFileCase {
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST_F(ProfileWrite, SmallFilesKeepTheirOwnShape) {
  // New lines take the ending the file already uses, and an empty file gets CRLF. A last line
  // without an ending is closed before anything is added: "[A]\nx=1" plus y=2 gives
  // "[A]\nx=1\ny=2\n". A new key goes in before the blank line that closes its section, and
  // comments and keys ahead of the first section stay where they are.
  const SmallFileCase cases[] = {
      {"[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"[A]\nx=1\n", "B", "z", "3", "[A]\nx=1\n\n[B]\nz=3\n"},
      {"[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"[A]\r\nx=1", "B", "z", "3", "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n"},
      {"", "A", "x", "1", "[A]\r\nx=1\r\n"},
      {"[A]\n; note\nx=1\n\n[B]\n", "A", "y", "2", "[A]\n; note\nx=1\ny=2\n\n[B]\n"},
      {"[A]\n\n[B]\n", "A", "y", "2", "[A]\ny=2\n\n[B]\n"},
      {"x=0\n[A]\nx=1\n", "A", "x", "5", "x=0\n[A]\nx=5\n"},  // keys before any section
      {"[A]\nx=1\n[a]\nx=2\n", "a", "x", "9", "[A]\nx=9\n[a]\nx=2\n"},  // the first wins
      {"[A]\nx=1\ny=2\n[B]\n", "A", "x", nullptr, "[A]\ny=2\n[B]\n"},
      {"[A]\nx=1\n[B]\ny=2", "B", nullptr, nullptr, "[A]\nx=1\n"},
  };
  for (const SmallFileCase& c : cases) {
    WriteBytes(ini(), c.before);
    EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "control.ini"), TRUE);
    EXPECT_EQ(OnDisk(ini()), c.after) << "from: " << c.before;
  }
}

TEST_F(ProfileWrite, DamagedFileKeepsEveryOtherByte) {
  // The explicit lengths 17 and 9 keep the zero bytes, at which a plain literal would end. Between
  // the damaged parts lies a single line of 3 << 20, or 3145728, characters, so long lines must
  // survive too. The last line has no line ending, and the expected text has none either.
  std::string bytes = std::string("\x00\xff\xfe[\r\r=\x81\n[Broken\n", 17) +
                      std::string(3 << 20, 'x') + "\r\n" + std::string("nul=a\0b\r\n", 9) +
                      "[ScreenSaver.Vesko]\r\nSpeed=77";
  WriteBytes(ini(), bytes);
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Vesko", "Speed", "5", "control.ini"), TRUE);
  EXPECT_EQ(OnDisk(ini()), ReplaceOnce(bytes, "Speed=77", "Speed=5"));
}

TEST_F(ProfileWrite, BareNameCreatesTheWindowsDirectory) {
  // Neither "a" nor "a/b" exists yet, so the write has to create each level of the path before the
  // file.
  std::string nested = windir / "a/b/windows";
  win16::SetWindowsDirectory(nested);
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Vesko", "Speed", "50", "control.ini"), TRUE);
  EXPECT_EQ(OnDisk(nested + "/control.ini"), "[ScreenSaver.Vesko]\r\nSpeed=50\r\n");
}

TEST_F(ProfileWrite, PathWithSlashIsUsedAsItIs) {
  TempFolder elsewhere;
  std::string path = elsewhere / "own.ini";
  EXPECT_EQ(WritePrivateProfileString("S", "k", "v", path.c_str()), TRUE);
  EXPECT_EQ(OnDisk(path), "[S]\r\nk=v\r\n");
  EXPECT_FALSE(std::filesystem::exists(windir / "own.ini"));
  // Reading a file in a folder that does not exist gives the caller's default.
  EXPECT_EQ(GetPrivateProfileInt("S", "k", 4, (elsewhere / "missing/own.ini").c_str()), 4);
}

TEST_F(ProfileWrite, KeepsPermissionBitsAndSymbolicLinks) {
  ASSERT_EQ(::chmod(ini().c_str(), 0640), 0);
  std::filesystem::create_symlink(ini(), windir / "link.ini");
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Vesko", "Speed", "60", "link.ini"), TRUE);
  EXPECT_TRUE(std::filesystem::is_symlink(windir / "link.ini"));
  // The write went in by the link's name, but the file behind it must hold the change.
  EXPECT_EQ(OnDisk(ini()), ReplaceOnce(fixture, "Speed=50", "Speed=60"));
  struct stat info;
  ASSERT_EQ(::stat(ini().c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits together with the set-id and sticky
  // bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Just control.ini and link.ini may remain.
  auto names = NamesIn(windir.path());
  EXPECT_EQ(names.size(), 2u) << "a temporary file was left behind";
}

// The output of a command, and whether it succeeded.
std::optional<std::string> CommandOutput(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char chunk[256];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  // pclose gives the wait status, which is 0 only after a normal exit with code 0. A tool that is
  // not installed makes the shell exit with 127, so it gives nullopt like any other failure.
  return ::pclose(pipe) == 0 ? std::optional<std::string>(output) : std::nullopt;
}

// Makes the path a single shell word; it must not contain a single quote itself.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A save replaces the file: its access list, its extended attributes and its permission
// bits go to the new file as they were, and a default list of the folder gives the new
// file no right the old one did not have.
TEST_F(ProfileWrite, KeepsAccessListsAndExtendedAttributesAndNeverWidensRights) {
  struct AclCase {
    const char* name;
    const char* fileAcl;    // setfacl -m on the file; none when null
    const char* folderAcl;  // setfacl -d -m on the folder; none when null
    mode_t mode;
  };
  const AclCase kCases[] = {
      {"a named user reads, the mask narrower than the group", "u:nobody:rw,g::rw,m::r", nullptr,
       0600},
      {"no list on the file, a wide default on the folder", nullptr, "u:nobody:rwx,g::rwx,o::rwx",
       0600},
      {"both", "u:nobody:r", "u:nobody:rwx,o::rw", 0640},
  };
  for (const AclCase& c : kCases) {
    std::error_code ignored;
    (void)CommandOutput("setfacl -b -k " + Quoted(windir.path()));
    WriteBytes(ini(), fixture);
    // The mode comes before the access list: on a file that has a list, chmod's group bits set the
    // mask, which would overwrite the mask a case asks for.
    ASSERT_EQ(::chmod(ini().c_str(), c.mode), 0);
    if (c.fileAcl && !CommandOutput("setfacl -m " + std::string(c.fileAcl) + " " + Quoted(ini()))) {
      GTEST_SKIP() << "the file system here keeps no access lists";
    }
    if (c.folderAcl &&
        !CommandOutput("setfacl -d -m " + std::string(c.folderAcl) + " " + Quoted(windir.path()))) {
      GTEST_SKIP() << "the file system here keeps no access lists";
    }
    // Not every file system takes user attributes, so the attribute is checked later only if it
    // could be set here.
    const bool attributes = ::setxattr(ini().c_str(), "user.note", "kept", 4, 0) == 0;
    const std::optional<std::string> before = CommandOutput("getfacl -p " + Quoted(ini()));
    ASSERT_TRUE(before) << c.name;
    struct stat old;
    // Taken after setfacl, because a list changes the mode: in the first case the group bits show
    // the mask, so 0600 reads as 0640.
    ASSERT_EQ(::stat(ini().c_str(), &old), 0);

    ASSERT_EQ(WritePrivateProfileString("ScreenSaver.Vesko", "Speed", "61", "control.ini"), TRUE);
    // Naming the file asks for the write-back on its own, so a failed save shows here and not as
    // wrong content below.
    ASSERT_EQ(WritePrivateProfileString(nullptr, nullptr, nullptr, "control.ini"), TRUE);

    EXPECT_EQ(OnDisk(ini()), ReplaceOnce(fixture, "Speed=50", "Speed=61")) << c.name;
    struct stat now;
    ASSERT_EQ(::stat(ini().c_str(), &now), 0);
    // The old and the new file exist side by side until the replacement, so they cannot share an
    // inode number.
    EXPECT_NE(now.st_ino, old.st_ino) << c.name << ": the save was not a replace";
    EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777) << c.name;
    EXPECT_EQ(CommandOutput("getfacl -p " + Quoted(ini())), before) << c.name;
    if (attributes) {
      // The attribute is stored as 4 bytes without a terminator; the zeroed buffer supplies it for
      // the string comparison.
      char value[16] = {};
      EXPECT_EQ(::getxattr(ini().c_str(), "user.note", value, sizeof value), 4) << c.name;
      EXPECT_STREQ(value, "kept") << c.name;
    }
  }
  (void)CommandOutput("setfacl -b -k " + Quoted(windir.path()));
}

// Names whose double-byte characters end in the byte of ']' (ゾ 83 5D, ‐ 81 5D) or of '['.
TEST_F(ProfileWrite, ShiftJisNamesAreScannedAsCharacters) {
  const std::string zone = "\x83\x5d\x81\x5b\x83\x93";  // ゾーン
  const std::string dash = "\x81\x5d\x83\x5b";           // ‐ and a kana ending in '['
  for (const std::string& section : {zone, dash}) {
    WriteBytes(ini(), "");
    // Three writes, because a header that is cut at the false bracket would not be found again and
    // each write would append another section. One section holding the last value shows that the
    // name matched each time.
    for (const char* value : {"1", "2", "3"}) {
      EXPECT_EQ(WritePrivateProfileString(section.c_str(), "Key", value, "control.ini"), TRUE);
    }
    EXPECT_EQ(OnDisk(ini()), "[" + section + "]\r\nKey=3\r\n");
    EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Key", 0, "control.ini"), 3u);
  }
  WriteBytes(ini(), "[" + zone + "]\r\nKey=4\r\n");
  OnDisk(ini());  // forgets the cache: the file was edited
  EXPECT_EQ(GetPrivateProfileInt(zone.c_str(), "Key", 0, "control.ini"), 4u);
}

// Each of these fails for root as well: the path cannot be a file whatever the rights.
TEST_F(ProfileWrite, UnwritablePlaceReturnsFalseAndChangesNothing) {
  WriteBytes(windir / "plain", "not a folder");
  std::filesystem::create_directory(windir / "folder.ini");
  const std::string underFile = windir / "plain/control.ini";
  const std::string folder = windir / "folder.ini";
  for (const std::string& path : {underFile, folder}) {
    EXPECT_EQ(WritePrivateProfileString("S", "k", "v", path.c_str()), FALSE) << path;
  }
  // Now the Windows directory itself is an ordinary file, so a bare name cannot be placed under
  // it.
  win16::SetWindowsDirectory(windir / "plain");
  EXPECT_EQ(WritePrivateProfileString("S", "k", "v", "control.ini"), FALSE);
  EXPECT_EQ(OnDisk(windir / "plain"), "not a folder");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(OnDisk(ini()), fixture);
  // control.ini, plain and folder.ini: the refused writes added nothing.
  EXPECT_EQ(NamesIn(windir.path()).size(), 3u);
}

// As the read-only attribute: without any write bit the file stays as it is, for root too.
TEST_F(ProfileWrite, FileWithoutWriteBitsIsReadOnlyForEveryUser) {
  // Root may write to a file whatever its mode, so the refusal has to come from looking at the
  // bits, not from a failed open.
  ASSERT_EQ(::chmod(ini().c_str(), 0444), 0);
  EXPECT_EQ(WritePrivateProfileString("ScreenSaver.Vesko", "Speed", "60", "control.ini"), FALSE);
  EXPECT_EQ(OnDisk(ini()), fixture);
}

// A link whose file does not exist yet: the write creates that file, the link stays.
TEST_F(ProfileWrite, DanglingLinkGetsItsTargetCreated) {
  std::filesystem::remove(ini());
  // The target is relative, so it resolves against the link's own folder, and the new file appears
  // in windir.
  std::filesystem::create_symlink("nowhere.ini", ini());
  EXPECT_EQ(WritePrivateProfileString("S", "k", "v", "control.ini"), TRUE);
  EXPECT_EQ(OnDisk(windir / "nowhere.ini"), "[S]\r\nk=v\r\n");
  EXPECT_TRUE(std::filesystem::is_symlink(ini()));
}

// Run by a user without rights to the file or its folder (root drops to nobody, whose
// rights are the permission bits).
TEST_F(ProfileWrite, ReadOnlyFileOrFolderIsLeftUntouched) {
  constexpr uid_t kNobody = 65534;
  struct Rights {
    mode_t folder;
    mode_t file;
  } cases[] = {{0777, 0444}, {0555, 0666}};
  // With 0777 and 0444 the folder would allow a replacement, so the file's own missing write bit
  // must stop it. With 0555 and 0666 the file is writable, but its folder takes no new file.
  for (const Rights& c : cases) {
    ASSERT_EQ(::chmod(windir.path().c_str(), c.folder), 0);
    ASSERT_EQ(::chmod(ini().c_str(), c.file), 0);
    auto result = nightfog_test::RunInChild([] {
      // The group is changed first, since a process that has given up root may no longer change
      // it. Exit code 2 marks a failed drop, and 1 a write that was accepted.
      if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
        ::_exit(2);
      }
      BOOL ok = WritePrivateProfileString("ScreenSaver.Vesko", "Speed", "60", "control.ini");
      ::_exit(ok == FALSE ? 0 : 1);
    });
    ::chmod(windir.path().c_str(), 0700);
    EXPECT_EQ(result.status, 0) << std::oct << c.folder << " " << c.file;
    EXPECT_EQ(OnDisk(ini()), fixture);
    EXPECT_EQ(NamesIn(windir.path()).size(), 1u);
  }
}

// A file size limit stands in for a full disk: the write of the temporary file fails.
TEST_F(ProfileWrite, FailedWriteLeavesTheOldFileAndNoTemporary) {
  std::string path = ini();
  auto result = nightfog_test::RunInChild([&] {
    // The signal's default action would kill the child; ignored, it lets the write fail with an
    // error the code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // 8192 bytes of value cannot fit under the limit of 4096, wherever the line lands in the file.
    std::string big(8192, 'v');
    // This call only fills the cache and still succeeds; the failure appears in the flush that
    // follows.
    BOOL ok = WritePrivateProfileString("ScreenSaver.Vesko", "Speed", big.c_str(), "control.ini");
    BOOL flushed = WritePrivateProfileString(nullptr, nullptr, nullptr, "control.ini");
    ::_exit(ok == TRUE && flushed == FALSE ? 0 : 1);
  });
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.status, 0) << "the write-back reported success";
  EXPECT_EQ(OnDisk(path), fixture);
  EXPECT_EQ(NamesIn(windir.path()), std::vector<std::string>{"control.ini"});
}

TEST_F(ProfileWrite, OverridesAnswerReadsAndAreNeverWritten) {
  // TearDown does not clear overrides, so this test uses a section name that the other tests here
  // do not.
  win16::SetProfileOverride("Override.Test", "Speed", "7");
  win16::SetProfileOverride("override.test", "SPEED", "8");  // replaces the first
  EXPECT_EQ(GetPrivateProfileInt("OVERRIDE.TEST", "speed", 50, "control.ini"), 8);
  char buffer[8];
  EXPECT_EQ(GetPrivateProfileString("Override.Test", "Speed", "", buffer, 8, "control.ini"), 1);
  EXPECT_STREQ(buffer, "8");
  EXPECT_EQ(OnDisk(ini()), fixture);

  // The write reaches the file as usual, but reads go on answering with the override: 60 on disk,
  // 8 to the caller.
  EXPECT_EQ(WritePrivateProfileString("Override.Test", "Speed", "60", "control.ini"), TRUE);
  EXPECT_EQ(OnDisk(ini()), fixture + "\r\n[Override.Test]\r\nSpeed=60\r\n");
  EXPECT_EQ(GetPrivateProfileInt("Override.Test", "Speed", 50, "control.ini"), 8);
}

}  // namespace
