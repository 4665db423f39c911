// The profile cache: writes reach the disk together, reads see one version of the file,
// and two processes writing the same file never lose each other's keys.
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temp_folder.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/profile_cache.h"

namespace {

using nightfog_test::ChildProcess;
using nightfog_test::ManualKernelClock;
using nightfog_test::ReadBytes;
using nightfog_test::RunInChild;
using nightfog_test::TempFolder;
using nightfog_test::WriteBytes;

constexpr char kFile[] = "control.ini";
constexpr char kSection[] = "ScreenSaver.Vesko";
// Longer than the time a cache in use is trusted and than the write-back delay.
constexpr auto kPastTheDelay = std::chrono::milliseconds(1100);
// Shorter than both.
constexpr auto kWithinTheDelay = std::chrono::milliseconds(900);

BOOL FlushCache() { return WritePrivateProfileString(nullptr, nullptr, nullptr, kFile); }

UINT ReadInt(const char* key) { return GetPrivateProfileInt(kSection, key, -1, kFile); }

void WriteInt(const char* key, int value) {
  EXPECT_EQ(WritePrivateProfileString(kSection, key, std::to_string(value).c_str(), kFile), TRUE);
}

// What another process does to the file: replaces it whole, as an editor saves.
void ReplaceFromOutside(const std::string& path, const std::string& bytes) {
  WriteBytes(path + ".new", bytes);
  std::filesystem::rename(path + ".new", path);
}

class ProfileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(windir.path().empty());
    WriteBytes(ini(), "[ScreenSaver.Vesko]\r\nSpeed=50\r\nStars=3\r\n");
    win16::SetWindowsDirectory(windir.path());
  }
  void TearDown() override {
    FlushCache();
    win16::SetWindowsDirectory("");
  }
  std::string ini() const { return windir / kFile; }

  TempFolder windir;
  // The cache's delays pass when the test says so.
  ManualKernelClock clock;
};

TEST_F(ProfileCacheTest, WritesReachTheDiskTogetherWhenFlushed) {
  const std::string before = ReadBytes(ini());
  WriteInt("Speed", 60);
  WriteInt("Stars", 9);
  EXPECT_EQ(ReadInt("Speed"), 60u);  // the cache answers at once
  EXPECT_EQ(ReadBytes(ini()), before);
  EXPECT_EQ(FlushCache(), TRUE);
  EXPECT_EQ(ReadBytes(ini()), "[ScreenSaver.Vesko]\r\nSpeed=60\r\nStars=9\r\n");
}

TEST_F(ProfileCacheTest, ChangesAreWrittenBackAfterAShortDelayOrWhenAnotherFileIsUsed) {
  WriteInt("Speed", 61);
  win16::TheProfileCache().FlushWhenDue();
  EXPECT_EQ(ReadBytes(ini()).find("Speed=61"), std::string::npos) << "written at once";
  clock.Advance(kWithinTheDelay);
  win16::TheProfileCache().FlushWhenDue();
  EXPECT_EQ(ReadBytes(ini()).find("Speed=61"), std::string::npos) << "written before the delay";
  clock.Advance(kPastTheDelay - kWithinTheDelay);
  win16::TheProfileCache().FlushWhenDue();
  EXPECT_NE(ReadBytes(ini()).find("Speed=61"), std::string::npos);

  WriteInt("Speed", 62);
  EXPECT_EQ(GetPrivateProfileInt("Other", "Key", 7, "other.ini"), 7u);
  EXPECT_NE(ReadBytes(ini()).find("Speed=62"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(windir / "other.ini"));
}

TEST_F(ProfileCacheTest, TheTasksEndWritesTheChangesBack) {
  auto child = RunInChild([] {
    WriteInt("Speed", 63);
    std::exit(0);  // as the program ends: the exit handlers run
  });
  EXPECT_TRUE(child.exited);
  EXPECT_EQ(ReadBytes(ini()), "[ScreenSaver.Vesko]\r\nSpeed=63\r\nStars=3\r\n");
}

TEST_F(ProfileCacheTest, ReadsOfOneBurstSeeOneVersionThenTheNewOne) {
  EXPECT_EQ(ReadInt("Speed"), 50u);
  ReplaceFromOutside(ini(), "[ScreenSaver.Vesko]\r\nSpeed=70\r\nStars=7\r\n");
  EXPECT_EQ(ReadInt("Stars"), 3u) << "a mix of two versions";
  clock.Advance(kWithinTheDelay);
  EXPECT_EQ(ReadInt("Speed"), 50u) << "a mix of two versions";
  clock.Advance(kPastTheDelay);
  EXPECT_EQ(ReadInt("Stars"), 7u);
  EXPECT_EQ(ReadInt("Speed"), 70u);
}

// Another process wrote after this one read: the write-back goes on top of its version,
// and a key this process set stays set even where its cache already had that value.
TEST_F(ProfileCacheTest, WriteBackKeepsWhatAnotherProcessWrote) {
  EXPECT_EQ(ReadInt("Speed"), 50u);
  ReplaceFromOutside(ini(), "[ScreenSaver.Vesko]\r\nSpeed=80\r\nStars=3\r\nOther=1\r\n");
  WriteInt("Stars", 5);
  WriteInt("Speed", 50);
  EXPECT_EQ(FlushCache(), TRUE);
  EXPECT_EQ(ReadBytes(ini()), "[ScreenSaver.Vesko]\r\nSpeed=50\r\nStars=5\r\nOther=1\r\n");
}

// A writer that holds the folder's lock while it replaces the file: the write-back waits
// for it, and then builds on what it wrote.
TEST_F(ProfileCacheTest, WriteBackWaitsForTheFoldersLock) {
  WriteInt("Stars", 6);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  auto writer = ChildProcess::Fork([&] {
    win16::FolderLock lock(windir.path());
    (void)!::write(ready[1], "x", 1);
    // Long enough that a write-back that did not wait would come first.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ReplaceFromOutside(ini(), "[ScreenSaver.Vesko]\r\nSpeed=50\r\nStars=3\r\nTheirs=1\r\n");
    return 0;
  });
  ASSERT_TRUE(writer);
  char go;
  ASSERT_EQ(::read(ready[0], &go, 1), 1);
  EXPECT_EQ(FlushCache(), TRUE);
  EXPECT_TRUE(writer->WaitExit(std::chrono::seconds(30)));
  EXPECT_EQ(ReadBytes(ini()), "[ScreenSaver.Vesko]\r\nSpeed=50\r\nStars=6\r\nTheirs=1\r\n");
  ::close(ready[0]);
  ::close(ready[1]);
}

// A file read once keeps what it held for the rest of the run when it can no longer be
// read, however it went: a setting never falls back to its default behind the user's back.
TEST_F(ProfileCacheTest, AFileReadOnceKeepsItsContentsWhenItCanNoLongerBeRead) {
  struct LossCase {
    const char* name;
    void (*lose)(const std::string& path);
  };
  const LossCase kCases[] = {
      {"moved away", [](const std::string& path) { std::filesystem::rename(path, path + ".old"); }},
      {"replaced by a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
       }},
      {"made unreadable",
       [](const std::string& path) {
         // Root reads it anyway; the case then shows that nothing else changed.
         std::filesystem::permissions(path, std::filesystem::perms::none);
       }},
  };
  for (const LossCase& c : kCases) {
    std::error_code ignored;
    std::filesystem::remove_all(ini(), ignored);
    std::filesystem::remove_all(ini() + ".old", ignored);
    WriteBytes(ini(), "[ScreenSaver.Vesko]\r\nSpeed=50\r\nStars=3\r\n");
    EXPECT_EQ(FlushCache(), TRUE);
    EXPECT_EQ(ReadInt("Stars"), 3u) << c.name;
    c.lose(ini());
    EXPECT_EQ(FlushCache(), TRUE) << c.name;  // the next read goes to the disk
    EXPECT_EQ(ReadInt("Stars"), 3u) << c.name;
    clock.Advance(kPastTheDelay);
    EXPECT_EQ(ReadInt("Speed"), 50u) << c.name;
    std::filesystem::permissions(ini(), std::filesystem::perms::owner_all, ignored);
  }
}

TEST_F(ProfileCacheTest, TemporariesOfEndedWritersAreRemoved) {
  auto ended = ChildProcess::Fork([] { return 0; });
  ASSERT_TRUE(ended && ended->WaitExit(std::chrono::seconds(30)));
  const std::string stale = windir / (".control.ini.tmp" + std::to_string(ended->Pid()) + ".0");
  const std::string living = windir / (".control.ini.tmp" + std::to_string(::getppid()) + ".0");
  const std::string foreign = windir / ".control.ini.tmp-mine";
  for (const std::string& path : {stale, living, foreign}) WriteBytes(path, "half");
  WriteInt("Speed", 64);
  EXPECT_EQ(FlushCache(), TRUE);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(living));
  EXPECT_TRUE(std::filesystem::exists(foreign));
}

}  // namespace
