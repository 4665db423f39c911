#include "win16/kernel/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace win16 {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as any editor creates it
constexpr mode_t kNewFolderMode = 0777;
constexpr int kTemporaryNameAttempts = 100;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closing reports the last write errors of some file systems.
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writing through a symbolic link replaces the file it points to, not the link.
std::string FollowLink(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

void SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

}  // namespace

FileBytes ReadFileBytes(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) {
    return {errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed, {}};
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {ReadStatus::Failed, {}};
  }
  FileBytes result{ReadStatus::Ok, {}};
  if (info.st_size > 0) {
    result.bytes.reserve(static_cast<size_t>(info.st_size));
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n < 0) {
      return {ReadStatus::Failed, {}};
    }
    if (n == 0) {
      return result;
    }
    result.bytes.append(chunk, static_cast<size_t>(n));
  }
}

bool MakeDirectories(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) {
    return S_ISDIR(info.st_mode);
  }
  std::string parent = FolderOf(path);
  if (parent != path && parent != "." && parent != "/" && !MakeDirectories(parent)) {
    return false;
  }
  return ::mkdir(path.c_str(), kNewFolderMode) == 0 || errno == EEXIST;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& bytes) {
  const std::string target = FollowLink(path);
  struct stat existing;
  bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && (!S_ISREG(existing.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)) {
    return false;
  }
  const std::string folder = FolderOf(target);
  const std::string stem = folder + "/." + NameOf(target) + ".tmp" + std::to_string(::getpid());
  std::string temporary;
  int rawFd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && rawFd < 0; ++attempt) {
    temporary = stem + "." + std::to_string(attempt);
    rawFd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (rawFd < 0 && errno != EEXIST) {
      return false;
    }
  }
  FileDescriptor fd(rawFd);
  if (!fd.valid()) {
    return false;
  }
  bool ok = true;
  if (exists) {
    // Only root can hand the file back to its owner; others own what they write anyway.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      (void)!::fchown(fd.get(), existing.st_uid, existing.st_gid);
    }
    ok = ::fchmod(fd.get(), existing.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

}  // namespace win16
