#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/win16/kernel/scoped_environment.h"
#include "tests/win16/kernel/temp_folder.h"
#include "win16/kernel/config.h"

namespace {

using nightfog_test::ScopedEnvironment;
using nightfog_test::TempFolder;
constexpr uid_t kNobody = 65534;

// A second process that takes the lock, says so on a pipe and holds it until told.
class OtherInstance {
 public:
  // asUser: the child drops to this user first (when run as root).
  explicit OtherInstance(const char* name, uid_t asUser = 0) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      if (asUser != 0 && ::geteuid() == 0 && (::setgid(asUser) != 0 || ::setuid(asUser) != 0)) {
        ::_exit(2);
      }
      char answer = win16::IsAnotherInstanceRunning(name) ? 'y' : 'n';
      (void)!::write(ready_[1], &answer, 1);
      char ignored;
      (void)!::read(release_[0], &ignored, 1);
      ::_exit(0);
    }
    char answer = 0;
    if (::read(ready_[0], &answer, 1) == 1) {
      sawAnother_ = answer == 'y';
      started_ = true;
    }
  }
  ~OtherInstance() { Stop(); }

  bool started() const { return started_; }
  bool sawAnother() const { return sawAnother_; }
  void Stop() {
    if (pid_ > 0) {
      char go = 'x';
      (void)!::write(release_[1], &go, 1);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool started_ = false;
  bool sawAnother_ = false;
};

TEST(InstanceLock, SecondProcessSeesTheFirst) {
  TempFolder windir;
  win16::SetWindowsDirectory(windir / "new/windows");
  {
    OtherInstance first("NIGHTFOG");
    ASSERT_TRUE(first.started());
    EXPECT_FALSE(first.sawAnother());
    EXPECT_TRUE(win16::IsAnotherInstanceRunning("NIGHTFOG"));
    EXPECT_FALSE(win16::IsAnotherInstanceRunning("OTHER"));  // another module
  }
  // The first has ended: this process becomes the instance and stays it.
  EXPECT_FALSE(win16::IsAnotherInstanceRunning("NIGHTFOG"));
  EXPECT_FALSE(win16::IsAnotherInstanceRunning("NIGHTFOG"));
  OtherInstance later("NIGHTFOG");
  ASSERT_TRUE(later.started());
  EXPECT_TRUE(later.sawAnother());
  win16::SetWindowsDirectory("");
}

TEST(InstanceLock, SeparateWindowsDirectoriesDoNotMeet) {
  TempFolder one;
  TempFolder two;
  win16::SetWindowsDirectory(one.path());
  OtherInstance first("SEPARATE");
  ASSERT_TRUE(first.started());
  win16::SetWindowsDirectory(two.path());
  EXPECT_FALSE(win16::IsAnotherInstanceRunning("SEPARATE"));
  win16::SetWindowsDirectory("");
}

// The lock is outside the Windows directory: it works in a folder nobody may write, or
// one that does not exist, and it leaves nothing behind; with or without a runtime folder.
TEST(InstanceLock, NeedsNoRightsToTheWindowsDirectoryAndLeavesNothing) {
  TempFolder runtime;
  TempFolder temporary;
  for (const TempFolder* open : {&runtime, &temporary}) {
    ASSERT_EQ(::chmod(open->path().c_str(), 0777), 0);
  }
  ScopedEnvironment temporaryFolder("TMPDIR", temporary.path().c_str());
  for (const std::string& runtimeFolder : {runtime.path(), std::string()}) {
    ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtimeFolder.c_str());
    TempFolder windir;
    ASSERT_EQ(::chmod(windir.path().c_str(), 0555), 0);
    for (const std::string& folder : {windir.path(), windir / "absent"}) {
      win16::SetWindowsDirectory(folder);
      OtherInstance first("READONLY", kNobody);
      ASSERT_TRUE(first.started());
      EXPECT_FALSE(first.sawAnother());
      OtherInstance second("READONLY", kNobody);
      ASSERT_TRUE(second.started());
      EXPECT_TRUE(second.sawAnother()) << folder << " runtime folder '" << runtimeFolder << "'";
    }
    EXPECT_TRUE(std::filesystem::is_empty(windir.path()));
    ::chmod(windir.path().c_str(), 0700);
  }
  win16::SetWindowsDirectory("");
}

// Without a runtime folder, another local user must not be able to pose as a running
// saver (and so keep the screen unlocked) by holding the lock's name first: here in a
// folder of the very name the saver uses, made by the stranger before the saver ran.
TEST(InstanceLock, AnotherUserCannotPoseAsTheInstance) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  TempFolder temporary;
  TempFolder windir;
  ASSERT_EQ(::chmod(temporary.path().c_str(), 01777), 0);
  ScopedEnvironment temporaryFolder("TMPDIR", temporary.path().c_str());
  ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", nullptr);
  win16::SetWindowsDirectory(windir.path());
  const std::string folder = temporary / ("SQUAT-" + std::to_string(::geteuid()));
  // Learn the lock file's name from a saver that ran and ended, then clear the way.
  { OtherInstance earlier("SQUAT"); ASSERT_TRUE(earlier.started()); }
  std::string lockName;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    lockName = entry.path().filename();
  }
  ASSERT_FALSE(lockName.empty());
  std::filesystem::remove_all(folder);

  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t stranger = ::fork();
  if (stranger == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0 || ::mkdir(folder.c_str(), 0777) != 0 ||
        ::chmod(folder.c_str(), 0777) != 0) {
      ::_exit(2);
    }
    int fd = ::open((folder + "/" + lockName).c_str(), O_RDWR | O_CREAT, 0666);
    char holding = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
    (void)!::write(ready[1], &holding, 1);
    char ignored;
    (void)!::read(release[0], &ignored, 1);
    ::_exit(0);
  }
  char holding = 0;
  ASSERT_EQ(::read(ready[0], &holding, 1), 1);
  ASSERT_EQ(holding, 'y');
  EXPECT_FALSE(win16::IsAnotherInstanceRunning("SQUAT"));
  (void)!::write(release[1], "x", 1);
  ::waitpid(stranger, nullptr, 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  win16::SetWindowsDirectory("");
}

}  // namespace
