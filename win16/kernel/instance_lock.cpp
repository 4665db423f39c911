// The previous-instance test: a lock named by the module's resident name, the Windows
// directory and the desktop, held until the process ends (the system drops it then,
// however the process ends). It lives in a folder private to the user, outside the Windows directory, so that
// it works whatever the rights to that folder and leaves nothing in it. A name that any
// local user could take first (an abstract socket, a shared file or folder) would let
// another user keep the program from starting, or make it believe it is alone.
#include <unistd.h>

#include <map>
#include <string>

#include "win16/kernel/config.h"
#include "win16/kernel/private_folder.h"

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

std::string LockName(const std::string& residentName) {
  return residentName + "." + std::to_string(::geteuid()) + "." +
         win16::FolderKey(win16::GetWindowsDirectoryPath()) + "." +
         win16::TextKey(win16::GetDesktopName()) + ".lock";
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
  int folder = OpenPrivateFolder();
  if (folder < 0) {
    return false;  // nowhere to keep a lock: every run is the first
  }
  bool taken = false;
  int fd = LockFileIn(folder, LockName(name), true, &taken);
  ::close(folder);
  if (fd < 0) {
    return taken;
  }
  HeldLocks()[name] = HeldLock{fd, ::getpid()};
  return false;
}

}  // namespace win16
