#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/win16/kernel/temp_folder.h"
#include "win16/kernel/config.h"

namespace {

using nightfog_test::TempFolder;

// A second process that takes the lock, says so on a pipe and holds it until told.
class OtherInstance {
 public:
  explicit OtherInstance(const char* name) {
    if (::pipe(ready_) != 0 || ::pipe(release_) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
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

}  // namespace
