// The previous-instance test: an advisory lock on a file in the Windows directory,
// held until the process ends (the system drops it then, however the process ends).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "win16/kernel/config.h"
#include "win16/kernel/profile_file.h"

namespace {

constexpr char kLockSuffix[] = ".lock";

// Resident names whose lock this process holds, and which process took it: a forked
// child inherits the table but is a process of its own. The descriptors stay open.
struct HeldLock {
  int fd;
  pid_t owner;
};

std::map<std::string, HeldLock>& HeldLocks() {
  static std::map<std::string, HeldLock> held;
  return held;
}

}  // namespace

namespace win16 {

bool IsAnotherInstanceRunning(LPCSTR residentName) {
  if (residentName == nullptr || *residentName == '\0') {
    return false;
  }
  std::string name = residentName;
  auto held = HeldLocks().find(name);
  if (held != HeldLocks().end() && held->second.owner == ::getpid()) {
    return false;  // this process is the instance
  }
  std::string folder = GetWindowsDirectoryPath();
  if (!MakeDirectories(folder)) {
    return false;  // no place for a lock: nobody can hold one
  }
  std::string path = folder + "/" + name + kLockSuffix;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken;
  }
  HeldLocks()[name] = HeldLock{fd, ::getpid()};
  return false;
}

}  // namespace win16
