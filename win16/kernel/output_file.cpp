#include "win16/kernel/output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "win16/kernel/profile_file.h"

namespace win16 {

namespace {

bool outputFailed = false;

std::string Reason() { return std::strerror(errno); }

// What stands at the path, opened as the kernel follows it, and what the write resolved
// must be one and the same file; the kernel's own link protections apply to this open.
bool WriteInPlace(const std::string& path, const struct stat& resolved, std::string_view bytes,
                  std::string* why) {
  // No O_CREAT, no O_TRUNC: what stands there is only written to.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = Reason();
    return false;
  }
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || opened.st_dev != resolved.st_dev ||
      opened.st_ino != resolved.st_ino) {
    *why = "it changed while it was opened";
    ::close(fd);
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = n < 0 ? Reason() : "nothing more could be written";
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    *why = Reason();
    return false;
  }
  return true;
}

// The file to be replaced is the one the kernel reaches through the path, with its own
// protections: a link it refuses to follow is not followed here either.
bool KernelReachesTheSameFile(const std::string& path, const struct stat& resolved,
                              std::string* why) {
  int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) {
    *why = Reason();
    return false;
  }
  struct stat reached;
  bool same = ::fstat(fd, &reached) == 0 && reached.st_dev == resolved.st_dev &&
              reached.st_ino == resolved.st_ino;
  ::close(fd);
  if (!same) *why = "it changed while it was looked at";
  return same;
}

// A new file needs its folder: without one the reason is the folder's, not the write's.
bool FolderExists(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  struct stat info;
  return ::stat(folder.empty() ? "." : folder.c_str(), &info) == 0;
}

constexpr char kOthersLink[] =
    "another user's link or file in a folder anyone may write to is not followed";

bool IsDeviceOrFifo(mode_t mode) {
  return S_ISCHR(mode) || S_ISBLK(mode) || S_ISFIFO(mode) || S_ISSOCK(mode);
}

// What a write through the path reaches: the resolved target, or where that names
// nothing the kernel still reaches (/dev/stdout, a /proc link to a pipe or socket), the
// device, FIFO or socket the kernel reaches. The links on the way were trusted.
bool StatReached(const std::string& path, const std::string& target, struct stat* info) {
  if (::stat(target.c_str(), info) == 0) return true;
  int error = errno;
  if (error == ENOENT && ::stat(path.c_str(), info) == 0 && IsDeviceOrFifo(info->st_mode)) {
    return true;
  }
  errno = error;
  return false;
}

}  // namespace

int OpenOutputStream(const std::string& path, std::string* why) {
  const std::string target = WriteTarget(path);
  if (target.empty()) {
    *why = kOthersLink;
    return -1;
  }
  struct stat info;
  if (!StatReached(path, target, &info)) {
    int error = errno;
    if (error == ENOENT && FolderExists(target)) {
      // Made where nothing stands: O_EXCL follows no link that appears there meanwhile.
      int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
      if (fd < 0) *why = Reason();
      return fd;
    }
    *why = std::strerror(error);
    return -1;
  }
  if (!S_ISREG(info.st_mode) && !IsDeviceOrFifo(info.st_mode)) {
    *why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    return -1;
  }
  if (S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0) {
    *why = "it is read-only";
    return -1;
  }
  // No O_CREAT, no O_TRUNC until the file opened is the one resolved.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = Reason();
    return -1;
  }
  struct stat opened;
  if (::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
    *why = "it changed while it was opened";
    ::close(fd);
    return -1;
  }
  if (S_ISREG(opened.st_mode) && ::ftruncate(fd, 0) != 0) {
    *why = Reason();
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* why) {
  const std::string target = WriteTarget(path);
  if (target.empty()) {
    *why = kOthersLink;
    return false;
  }
  struct stat info;
  if (StatReached(path, target, &info)) {
    if (IsDeviceOrFifo(info.st_mode)) {
      return WriteInPlace(path, info, bytes, why);
    }
    if (!S_ISREG(info.st_mode)) {
      *why = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
      return false;
    }
    if (!KernelReachesTheSameFile(path, info, why)) {
      return false;
    }
  } else if (errno != ENOENT || !FolderExists(target)) {
    *why = Reason();
    return false;
  }
  if (!CanReplace(target)) {
    *why = "no right to write it or its folder";
    return false;
  }
  if (!ReplaceFileAtomically(target, bytes)) {
    *why = "the write failed (disk full or file size limit?)";
    return false;
  }
  return true;
}

void ReportOutputFailure(const std::string& what, const std::string& path,
                         const std::string& reason) {
  outputFailed = true;
  std::fprintf(stderr, "%s: cannot write %s %s: %s\n", program_invocation_short_name, what.c_str(),
               path.c_str(), reason.c_str());
}

bool AnyOutputFailed() { return outputFailed; }

void ReportOversizeWritesAsErrors() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace win16
