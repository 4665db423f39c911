#include "win16/kernel/private_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace win16 {

namespace {

constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kLockFileMode = 0600;
constexpr char kFolderStem[] = "win16-";

bool IsOwnAndPrivate(int folderFd) {
  struct stat info {};
  return ::fstat(folderFd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The folder at path when it is this user's own and private; -1 otherwise. The last
// component is never a link: a link there could be anyone's.
int OpenIfPrivate(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && !IsOwnAndPrivate(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// base/win16-UID, made private to the user when missing; -1 when the name is another's.
int OpenOwnFolderIn(const char* base) {
  if (base == nullptr || *base != '/') {
    return -1;
  }
  const std::string folder = std::string(base) + "/" + kFolderStem + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
    return -1;
  }
  return OpenIfPrivate(folder);
}

}  // namespace

int OpenIfPrivateFolder(const std::string& path) { return OpenIfPrivate(path); }

int OpenPrivateFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') {
    int fd = OpenIfPrivate(runtime);
    if (fd >= 0) {
      return fd;
    }
  }
  const char* temporary = std::getenv("TMPDIR");
  int fd = OpenOwnFolderIn(temporary != nullptr && *temporary == '/' ? temporary : "/tmp");
  if (fd >= 0) {
    return fd;
  }
  // The name in the temporary folder is held by someone else: the home folder, which no
  // other user can write into, still gives every process of this user the same folder.
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') {
    return -1;
  }
  struct stat info {};
  if (::stat(home, &info) != 0 || info.st_uid != ::geteuid() ||
      (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return -1;
  }
  const std::string folder = std::string(home) + "/." + kFolderStem + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) {
    return -1;
  }
  return OpenIfPrivate(folder);
}

std::string CanonicalFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) {
    return folder;
  }
  std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
  std::string text = (error ? absolute.lexically_normal() : canonical).string();
  while (text.size() > 1 && text.back() == '/') {
    text.pop_back();  // "dir/" is "dir"
  }
  return text;
}

std::string FolderKey(const std::string& folder) { return TextKey(CanonicalFolder(folder)); }

std::string TextKey(const std::string& text) {
  // FNV-1a: the text may be longer than a file name can be, and hold any byte.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : text) {
    hash = (hash ^ byte) * 1099511628211ull;
  }
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(hash));
  return key;
}

int LockFileIn(int folderFd, const std::string& name, bool nonBlocking, bool* taken) {
  *taken = false;
  int fd = ::openat(folderFd, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                    kLockFileMode);
  if (fd < 0) {
    return -1;
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | (nonBlocking ? LOCK_NB : 0));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    *taken = errno == EWOULDBLOCK;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace win16
