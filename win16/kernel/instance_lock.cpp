// The previous-instance test: a lock named by the module's resident name, the Windows
// directory and the desktop, held until the process ends (the system drops it then, however the process
// ends). It lives outside the Windows directory, so that it works whatever the rights to
// that folder and leaves nothing in it: a locked file in the user's runtime folder
// ($XDG_RUNTIME_DIR, private to the user), or without one in a folder of the user's own
// in the temporary folder. A name that any local user could take first (an abstract
// socket, a shared file) would let another user keep the program from ever starting.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "win16/kernel/config.h"

namespace {

// Resident names whose lock this process holds, and which process took it: a forked
// child inherits the table but is a process of its own. The lock files stay open.
struct HeldLock {
  int fd;
  pid_t owner;
};

std::map<std::string, HeldLock>& HeldLocks() {
  static std::map<std::string, HeldLock> held;
  return held;
}

// One Windows directory however it is spelled, once it exists.
std::string CanonicalFolder(const std::string& folder) {
  char resolved[PATH_MAX];
  return ::realpath(folder.c_str(), resolved) != nullptr ? std::string(resolved) : folder;
}

// FNV-1a: the folder's path may be longer than a socket name can be.
uint64_t HashOf(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : text) {
    hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}

std::string LockName(const std::string& residentName) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(
                    HashOf(CanonicalFolder(win16::GetWindowsDirectoryPath()) + '\n' +
                           win16::GetDesktopName())));
  return residentName + "." + std::to_string(::geteuid()) + "." + hash;
}

// Takes the lock file name in the folder open as folderFd; -1 when it cannot, with
// *taken set when another process holds it.
int LockFileIn(int folderFd, const std::string& name, bool* taken) {
  int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    *taken = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}

// -1 when no runtime folder can hold the lock.
int LockInRuntimeFolder(const std::string& lockName, bool* taken) {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || *folder == '\0') {
    return -1;
  }
  int folderFd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    return -1;
  }
  int fd = LockFileIn(folderFd, lockName + ".lock", taken);
  ::close(folderFd);
  return fd;
}

// $TMPDIR (or /tmp)/NAME-UID, made private to the user. A folder there that another user
// owns, or that others may enter, is not trusted: the check then finds no other instance
// rather than one that a stranger could fake. -1 when no lock was taken.
int LockInPrivateTemporaryFolder(const std::string& residentName, const std::string& lockName,
                                 bool* taken) {
  const char* base = std::getenv("TMPDIR");
  std::string folder = (base != nullptr && *base == '/') ? base : "/tmp";
  folder += "/" + residentName + "-" + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return -1;
  }
  int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folderFd < 0) {
    return -1;
  }
  struct stat info {};
  int fd = -1;
  if (::fstat(folderFd, &info) == 0 && info.st_uid == ::geteuid() &&
      (info.st_mode & (S_IRWXG | S_IRWXO)) == 0) {
    fd = LockFileIn(folderFd, lockName + ".lock", taken);
  }
  ::close(folderFd);
  return fd;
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
  const std::string lockName = LockName(name);
  bool taken = false;
  int fd = LockInRuntimeFolder(lockName, &taken);
  if (fd < 0 && !taken) {
    fd = LockInPrivateTemporaryFolder(name, lockName, &taken);
  }
  if (fd < 0) {
    return taken;
  }
  HeldLocks()[name] = HeldLock{fd, ::getpid()};
  return false;
}

}  // namespace win16
