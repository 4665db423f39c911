#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/win16/kernel/temp_folder.h"
#include "win16/kernel/config.h"

namespace {

using nightfog_test::TempFolder;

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
  constexpr uid_t kNobody = 65534;
  TempFolder runtime;
  ASSERT_EQ(::chmod(runtime.path().c_str(), 0777), 0);
  const char* previousRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = previousRuntime != nullptr ? previousRuntime : "";
  for (const std::string& runtimeFolder : {runtime.path(), std::string()}) {
    ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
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
  ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  if (previousRuntime == nullptr) ::unsetenv("XDG_RUNTIME_DIR");
  win16::SetWindowsDirectory("");
}

}  // namespace
