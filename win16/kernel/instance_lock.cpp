// The previous-instance test: a lock named by the module's resident name and the Windows
// directory, held until the process ends (the system drops it then, however the process
// ends). It lives outside the Windows directory, so that it works whatever the rights to
// that folder and leaves nothing in it: a locked file in the user's runtime folder
// ($XDG_RUNTIME_DIR, private to the user), or without one a name in the abstract socket
// namespace, which one process at a time can hold.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "win16/kernel/config.h"

namespace {

// Resident names whose lock this process holds, and which process took it: a forked
// child inherits the table but is a process of its own. The sockets stay open.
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
                    HashOf(CanonicalFolder(win16::GetWindowsDirectoryPath()))));
  return residentName + "." + std::to_string(::geteuid()) + "." + hash;
}

// -1 when no runtime folder can hold the lock.
int LockInRuntimeFolder(const std::string& lockName, bool* taken) {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  if (folder == nullptr || *folder == '\0') {
    return -1;
  }
  std::string path = std::string(folder) + "/" + lockName + ".lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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

int LockInSocketNamespace(const std::string& lockName, bool* taken) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string name = lockName.substr(0, sizeof address.sun_path - 2);
  // A leading NUL puts the name in the abstract namespace.
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return -1;
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    *taken = errno == EADDRINUSE;
    ::close(fd);
    return -1;
  }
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
    fd = LockInSocketNamespace(lockName, &taken);
  }
  if (fd < 0) {
    return taken;
  }
  HeldLocks()[name] = HeldLock{fd, ::getpid()};
  return false;
}

}  // namespace win16
