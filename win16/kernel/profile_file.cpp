#include "win16/kernel/profile_file.h"

#include "win16/kernel/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "win16/kernel/unique_fd.h"

namespace win16 {

namespace {

constexpr mode_t kNewFileMode = 0666;  // before the umask, as any editor creates it
constexpr mode_t kNewFolderMode = 0777;
constexpr int kTemporaryNameAttempts = 100;
constexpr char kTemporaryMark[] = ".tmp";
constexpr int kLinkHops = 40;  // as the system allows before ELOOP
// Another writer holds the lock for one read and one write of the file; a lock held far
// longer is not one of ours, and the settings are not worth a hang.
constexpr auto kLockPatience = std::chrono::seconds(10);
constexpr auto kLockPoll = std::chrono::milliseconds(2);


bool WriteAll(int fd, std::string_view bytes) {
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

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemporaryStem(const std::string& target) {
  return FolderOf(target) + "/." + NameOf(target) + kTemporaryMark;
}

// "<pid>.<n>" after the stem: the process that made the temporary; 0 for any other name.
pid_t TemporaryOwner(const std::string& suffix) {
  size_t dot = suffix.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == suffix.size() ||
      suffix.find_first_not_of("0123456789", 0) != dot ||
      suffix.find_first_not_of("0123456789", dot + 1) != std::string::npos) {
    return 0;
  }
  return static_cast<pid_t>(std::strtol(suffix.c_str(), nullptr, 10));
}

// Temporaries of writers that ended before renaming theirs: their names hold the
// process that made them, and only one that no longer runs has its file removed (a
// process that runs, or that cannot be asked, may still be writing).
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = TemporaryStem(target).substr(folder.size() + 1);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    pid_t owner = TemporaryOwner(name.substr(prefix.size()));
    if (owner > 0 && owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH) {
      ::unlinkat(::dirfd(listing), name.c_str(), 0);
    }
  }
  ::closedir(listing);
}

// Tries "<stem>.0", "<stem>.1"... with make (which returns -1 with EEXIST for a name
// in use) until one is made; what make returned, -1 when none could be.
template <typename Make>
int OpenNamedTemporary(const std::string& stem, std::string* name, Make make) {
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    *name = stem + "." + std::to_string(attempt);
    int result = make(*name);
    if (result >= 0 || errno != EEXIST) {
      if (result < 0) name->clear();
      return result;
    }
  }
  name->clear();
  return -1;
}

// The nearest folder on the way up that exists: where a missing folder would be made.
std::string ExistingAncestor(std::string folder) {
  struct stat info;
  while (::stat(folder.c_str(), &info) != 0 && folder != "/" && folder != ".") {
    folder = FolderOf(folder);
  }
  return folder;
}

bool MayWriteIn(const std::string& folder) {
  struct stat info;
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The extended attributes of the file being replaced, its access control list among them,
// set on its replacement; an access list that the folder's default gave the replacement
// is taken away when the old file had none, so that no user gains a right.
bool CopyExtendedAttributes(const std::string& from, int to) {
  constexpr char kAccessList[] = "system.posix_acl_access";
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size < 0) {
    return errno == ENOTSUP;
  }
  std::string names(static_cast<size_t>(size), '\0');
  size = ::listxattr(from.c_str(), names.data(), names.size());
  if (size < 0) {
    return false;
  }
  names.resize(static_cast<size_t>(size));
  bool hadAccessList = false;
  for (size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    const char* name = names.c_str() + at;
    hadAccessList = hadAccessList || std::strcmp(name, kAccessList) == 0;
    ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) {
      return false;
    }
    std::string value(static_cast<size_t>(length), '\0');
    length = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0 || ::fsetxattr(to, name, value.data(), static_cast<size_t>(length), 0) != 0) {
      // Names only the system may set (a security label it gives every file) are its own.
      if (std::strncmp(name, "security.", 9) == 0 && errno == EPERM) continue;
      return false;
    }
  }
  if (!hadAccessList && ::fremovexattr(to, kAccessList) != 0 && errno != ENODATA &&
      errno != ENOTSUP) {
    return false;
  }
  return true;
}

void SyncFolder(const std::string& folder) {
  UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) {
    ::fsync(fd.get());
  }
}

}  // namespace

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool FileIdentity::operator==(const FileIdentity& other) const {
  return exists == other.exists && device == other.device && inode == other.inode &&
         size == other.size && modified.tv_sec == other.modified.tv_sec &&
         modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
         changed.tv_nsec == other.changed.tv_nsec;
}

namespace {
FileIdentity IdentityOfStat(const struct stat& info) {
  return FileIdentity{true, info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}
}  // namespace

FileIdentity IdentityOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? IdentityOfStat(info) : FileIdentity{};
}

FileBytes ReadFileBytes(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) {
    return {errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed, {}, {}};
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {ReadStatus::Failed, {}, {}};
  }
  FileBytes result{ReadStatus::Ok, {}, IdentityOfStat(info)};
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
      return {ReadStatus::Failed, {}, {}};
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

bool IsTrustedIn(const std::string& folder, uid_t owner) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) {
    return false;
  }
  const bool sharedSticky = (info.st_mode & S_ISVTX) != 0 && (info.st_mode & S_IWOTH) != 0;
  return !sharedSticky || owner == ::geteuid() || owner == info.st_uid;
}

namespace {

// The path a symbolic link names, taken from the link's folder when it is relative;
// empty when it cannot be read.
std::string LinkAim(const std::string& link) {
  char aim[PATH_MAX];
  ssize_t length = ::readlink(link.c_str(), aim, sizeof aim - 1);
  if (length <= 0) {
    return std::string();
  }
  std::string named(aim, static_cast<size_t>(length));
  return named.front() == '/' ? named : FolderOf(link) + "/" + named;
}

// Whether every link the kernel follows on the way to the folder is one it would follow
// with its link protections on: a link to a folder that another user made in a shared
// sticky folder (`/tmp/shots` -> `/etc`) aims the write as surely as a link to the file.
// *hops counts the links followed, as the kernel counts them before ELOOP.
bool FolderLinksTrusted(const std::string& folder, int* hops) {
  std::string walked = !folder.empty() && folder.front() == '/' ? "/" : "";
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    std::string next = walked.empty() ? part : walked == "/" ? "/" + part : walked + "/" + part;
    struct stat info;
    if (::lstat(next.c_str(), &info) != 0) {
      return true;  // nothing more is followed: the write fails on its own
    }
    if (S_ISLNK(info.st_mode)) {
      if (!IsTrustedIn(FolderOf(next), info.st_uid) || ++*hops > kLinkHops) {
        return false;
      }
      std::string aim = LinkAim(next);
      if (aim.empty()) {
        return true;
      }
      next = aim;
      if (!FolderLinksTrusted(next, hops)) {
        return false;
      }
    }
    walked = next;
  }
  return true;
}

}  // namespace

std::string WriteTarget(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop < kLinkHops; ++hop) {
    int folderHops = 0;
    if (!FolderLinksTrusted(FolderOf(target), &folderHops)) {
      return std::string();
    }
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0) {
      return target;
    }
    // What the kernel refuses to follow or to open for writing in a folder where anyone
    // may make entries, whatever its own switches say: another user's link or file there
    // would aim this process's write (perhaps root's) at a file of the other user's
    // choosing, or at a FIFO that stalls it.
    if (!IsTrustedIn(FolderOf(target), info.st_uid)) {
      return std::string();
    }
    if (!S_ISLNK(info.st_mode)) {
      return target;
    }
    std::string aim = LinkAim(target);
    if (aim.empty()) {
      return target;
    }
    target = aim;
  }
  return target;
}

bool CanReplace(const std::string& target) {
  if (target.empty()) {
    return false;
  }
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) {
    return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
           ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 &&
           MayWriteIn(FolderOf(target));
  }
  return errno == ENOENT && MayWriteIn(ExistingAncestor(FolderOf(target)));
}

std::string WhyNotReplaceable(const std::string& path) {
  const std::string target = WriteTarget(path);
  if (target.empty()) {
    return "another user's link or file in a folder anyone may write to is not followed";
  }
  if (CanReplace(target)) {
    return std::string();
  }
  struct stat info;
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    if ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      return "it is read-only";
    }
    return "its folder may not be written";
  }
  if (errno == ENOTDIR) return "a part of its folder's path is not a folder";
  if (errno != ENOENT) return std::strerror(errno);
  return "its folder may not be written";
}

bool ReplaceFileAtomically(const std::string& target, std::string_view bytes,
                           FileIdentity* written) {
  if (!CanReplace(target)) {
    return false;
  }
  struct stat existing;
  bool exists = ::stat(target.c_str(), &existing) == 0;
  RemoveStaleTemporaries(target);
  const std::string stem = TemporaryStem(target) + std::to_string(::getpid());
  // Where the file system allows, the temporary has no name while it is written, so that
  // a crash leaves nothing; it is named only for the rename.
  std::string temporary;
  int rawFd = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
  const bool anonymous = rawFd >= 0;
  if (!anonymous) {
    rawFd = OpenNamedTemporary(stem, &temporary, [](const std::string& name) {
      return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    });
  }
  UniqueFd fd(rawFd);
  if (!fd.valid()) {
    return false;
  }
  bool ok = true;
  if (exists) {
    // Only root can hand the file back to its owner; others own what they write anyway.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      (void)!::fchown(fd.get(), existing.st_uid, existing.st_gid);
    }
    ok = ::fchmod(fd.get(), existing.st_mode & 07777) == 0 && CopyExtendedAttributes(target, fd.get());
  }
  ok = ok && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  if (ok && anonymous) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    ok = OpenNamedTemporary(stem, &temporary, [&self](const std::string& name) {
           return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
         }) == 0;
  }
  ok = fd.Close() && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(FolderOf(target));
  if (written != nullptr) {
    *written = IdentityOf(target);  // after the rename, which may touch the times
  }
  return true;
}

FolderLock::FolderLock(const std::string& folder) : fd_(-1) {
  int privateFolder = OpenPrivateFolder();
  if (privateFolder < 0) {
    return;  // nowhere to keep a lock that only this user can take; the write goes on
  }
  name_ = "folder." + FolderKey(folder) + ".lock";
  const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    bool taken = false;
    fd_ = LockFileIn(privateFolder, name_, true, &taken);
    if (fd_ >= 0) {
      // The holder before removes the name as it lets go: a lock on a file that no
      // longer has the name is no lock, so take the one the name has now.
      struct stat held;
      struct stat named;
      if (::fstat(fd_, &held) == 0 &&
          ::fstatat(privateFolder, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
          held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        break;
      }
      ::close(fd_);
      fd_ = -1;
      continue;
    }
    if (!taken || std::chrono::steady_clock::now() >= deadline) {
      break;  // only the user's own processes can hold it; one that hangs is not waited on
    }
    std::this_thread::sleep_for(kLockPoll);
  }
  if (fd_ >= 0) {
    folderFd_ = privateFolder;
  } else {
    ::close(privateFolder);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) {
    // Removed while still held, so that no lock file is left for each folder ever written.
    ::unlinkat(folderFd_, name_.c_str(), 0);
    ::close(fd_);  // closing drops the lock
    ::close(folderFd_);
  }
}

}  // namespace win16
