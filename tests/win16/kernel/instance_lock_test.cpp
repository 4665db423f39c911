// The previous-instance test: one instance per module and Windows directory, however the
// folder is spelled, with a lock that no other local user can take, fake or switch off.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"
#include "win16/kernel/config.h"
#include "win16/kernel/private_folder.h"

namespace {

using nightfog_test::ScopedEnvironment;
using nightfog_test::TempFolder;
constexpr uid_t kNobody = 65534;

// A second process that takes the lock, says so on a pipe and holds it until told.
class OtherInstance {
 public:
  // windowsDirectory: the child's own spelling of the folder; the parent's when empty.
  explicit OtherInstance(const char* name, const std::string& windowsDirectory = "") {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) {
      return;
    }
    child_ = nightfog_test::ChildProcess::Fork([&] {
      if (!windowsDirectory.empty()) win16::SetWindowsDirectory(windowsDirectory);
      char answer = win16::IsAnotherInstanceRunning(name) ? 'y' : 'n';
      (void)!::write(ready_[1], &answer, 1);
      char ignored;
      (void)!::read(release_[0], &ignored, 1);
      return 0;
    });
    ::close(ready_[1]);  // a child that fails before it answers ends the read
    char answer = 0;
    if (::read(ready_[0], &answer, 1) == 1) {
      sawAnother_ = answer == 'y';
      started_ = true;
    }
  }
  ~OtherInstance() {
    Stop();
    for (int fd : {ready_[0], release_[0], release_[1]}) ::close(fd);
  }

  bool started() const { return started_; }
  bool sawAnother() const { return sawAnother_; }
  void Stop() {
    if (child_) {
      char go = 'x';
      (void)!::write(release_[1], &go, 1);
      child_->Finish(std::chrono::seconds(30));
      child_.reset();
    }
  }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  std::unique_ptr<nightfog_test::ChildProcess> child_;
  bool started_ = false;
  bool sawAnother_ = false;
};

// Where the locks live, private to the test: a runtime folder of the user's own, the
// temporary folder and the home folder.
class InstanceLock : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const TempFolder* folder : {&runtime, &temporary, &home}) {
      ASSERT_FALSE(folder->path().empty());
    }
  }
  void TearDown() override { win16::SetWindowsDirectory(""); }

  TempFolder runtime;
  TempFolder temporary;
  TempFolder home;
  TempFolder windir;
  ScopedEnvironment runtimeVariable{"XDG_RUNTIME_DIR", runtime.path().c_str()};
  ScopedEnvironment temporaryVariable{"TMPDIR", temporary.path().c_str()};
  ScopedEnvironment homeVariable{"HOME", home.path().c_str()};
};

TEST_F(InstanceLock, SecondProcessSeesTheFirst) {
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
}

TEST_F(InstanceLock, SeparateWindowsDirectoriesDoNotMeet) {
  TempFolder two;
  win16::SetWindowsDirectory(windir.path());
  OtherInstance first("SEPARATE");
  ASSERT_TRUE(first.started());
  win16::SetWindowsDirectory(two.path());
  EXPECT_FALSE(win16::IsAnotherInstanceRunning("SEPARATE"));
}

// A Windows directory that does not exist yet is one folder however it is spelled.
TEST_F(InstanceLock, SpellingsOfOneFolderThatDoesNotExistYetAreOneInstance) {
  const std::string absent = windir / "absent";
  struct SpellingCase {
    const char* first;
    const char* second;
  };
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(windir.path());
  const SpellingCase kCases[] = {
      {"absent", "./absent"}, {"absent", "absent/"}, {"./absent/../absent", "absent"}};
  int round = 0;
  for (const SpellingCase& c : kCases) {
    const std::string module = "SPELLING" + std::to_string(round++);
    win16::SetWindowsDirectory(c.first);
    OtherInstance first(module.c_str());
    ASSERT_TRUE(first.started());
    EXPECT_FALSE(first.sawAnother());
    OtherInstance second(module.c_str(), c.second);
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.sawAnother()) << c.first << " and " << c.second;
    OtherInstance absolute(module.c_str(), absent);
    EXPECT_TRUE(absolute.sawAnother()) << c.first << " and " << absent;
  }
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(absent));
}

// The lock is outside the Windows directory: it works in a folder nobody may write, or
// one that does not exist, and it leaves nothing there; with or without a runtime folder.
TEST_F(InstanceLock, NeedsNoRightsToTheWindowsDirectoryAndLeavesNothingInIt) {
  ASSERT_EQ(::chmod(windir.path().c_str(), 0555), 0);
  for (const char* runtimeFolder : {runtime.path().c_str(), static_cast<const char*>(nullptr)}) {
    ScopedEnvironment runtimeSetting("XDG_RUNTIME_DIR", runtimeFolder);
    for (const std::string& folder : {windir.path(), windir / "absent"}) {
      win16::SetWindowsDirectory(folder);
      const std::string module = runtimeFolder ? "READONLY" : "READONLYNORUNTIME";
      OtherInstance first(module.c_str());
      ASSERT_TRUE(first.started());
      EXPECT_FALSE(first.sawAnother());
      OtherInstance second(module.c_str());
      ASSERT_TRUE(second.started());
      EXPECT_TRUE(second.sawAnother()) << folder << (runtimeFolder ? " with" : " without")
                                       << " a runtime folder";
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(windir.path()));
  ::chmod(windir.path().c_str(), 0700);
}

// A runtime folder that others may enter, or that is not the user's own, holds no lock:
// another user could take or fake it there. The check still works, elsewhere.
TEST_F(InstanceLock, RuntimeFolderThatIsNotTheUsersOwnAndPrivateIsNotTrusted) {
  struct RuntimeCase {
    const char* name;
    mode_t mode;
    bool givenToNobody;
  };
  const RuntimeCase kCases[] = {
      {"others may enter it", 0755, false},
      {"others may write it", 0777, false},
      {"another user owns it", 0700, true},
  };
  win16::SetWindowsDirectory(windir.path());
  int round = 0;
  for (const RuntimeCase& c : kCases) {
    if (c.givenToNobody && ::geteuid() != 0) continue;  // only root can give a folder away
    TempFolder untrusted;
    ASSERT_EQ(::chmod(untrusted.path().c_str(), c.mode), 0);
    if (c.givenToNobody) {
      ASSERT_EQ(::chown(untrusted.path().c_str(), kNobody, kNobody), 0);
    }
    ScopedEnvironment runtimeSetting("XDG_RUNTIME_DIR", untrusted.path().c_str());
    const std::string module = "UNTRUSTED" + std::to_string(round++);
    OtherInstance first(module.c_str());
    ASSERT_TRUE(first.started());
    EXPECT_FALSE(first.sawAnother()) << c.name;
    OtherInstance second(module.c_str());
    EXPECT_TRUE(second.sawAnother()) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(untrusted.path())) << c.name << ": a lock was put there";
  }
}

// Without a runtime folder, another local user who makes the folder of the lock's name
// in the temporary folder first, and holds the lock file in it, neither poses as a
// running saver (which would keep the screen unlocked) nor switches the check off.
TEST_F(InstanceLock, AnotherUserCanNeitherPoseAsTheInstanceNorSwitchTheCheckOff) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a process as another user";
  ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
  ASSERT_EQ(::chmod(temporary.path().c_str(), 01777), 0);
  win16::SetWindowsDirectory(windir.path());
  const std::string folderName = "win16-" + std::to_string(::geteuid());
  const std::string lockName = "SQUAT." + std::to_string(::geteuid()) + "." +
                               win16::FolderKey(windir.path()) + ".lock";

  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  // Opened before the stranger becomes nobody: the test's own folders above it may be
  // private to root.
  int shared = ::open(temporary.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(shared, 0);
  auto stranger = nightfog_test::ChildProcess::Fork([&] {
    if (::mkdirat(shared, folderName.c_str(), 0777) != 0) return 2;
    int folder = ::openat(shared, folderName.c_str(), O_RDONLY | O_DIRECTORY);
    int fd = folder < 0 ? -1 : ::openat(folder, lockName.c_str(), O_RDWR | O_CREAT, 0666);
    char holding = (fd >= 0 && ::fchmodat(shared, folderName.c_str(), 0777, 0) == 0 &&
                    ::flock(fd, LOCK_EX) == 0)
                       ? 'y'
                       : 'n';
    (void)!::write(ready[1], &holding, 1);
    char ignored;
    (void)!::read(release[0], &ignored, 1);
    return 0;
  }, {.user = kNobody});
  ASSERT_TRUE(stranger);
  ::close(ready[1]);
  ::close(shared);
  char holding = 0;
  ASSERT_EQ(::read(ready[0], &holding, 1), 1);
  ASSERT_EQ(holding, 'y');
  {
    OtherInstance first("SQUAT");
    ASSERT_TRUE(first.started());
    EXPECT_FALSE(first.sawAnother()) << "the stranger's lock was taken for an instance";
    OtherInstance second("SQUAT");
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.sawAnother()) << "the stranger's folder switched the check off";
  }
  struct stat info;
  ASSERT_EQ(::stat((home / ("." + folderName)).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  (void)!::write(release[1], "x", 1);
  EXPECT_TRUE(stranger->Finish(std::chrono::seconds(30)));
  for (int fd : {ready[0], release[0], release[1]}) ::close(fd);
}

}  // namespace
