// Where a private-profile file lives and how its bytes are read and replaced.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace win16 {

// A bare file name lives in the Windows directory; a name with a slash is used as it is.
// An empty name has no path.
std::optional<std::string> ProfilePath(const char* file);
bool IsBareFileName(const char* file);

// What tells one version of a file from another without reading it: a replaced file
// is a new inode, a file changed in place has a new time or size.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileIdentity& other) const;
};
FileIdentity IdentityOf(const std::string& path);

enum class ReadStatus { Ok, Missing, Failed };
struct FileBytes {
  ReadStatus status;
  std::string bytes;
  FileIdentity identity;  // of the file the bytes came from
};
FileBytes ReadFileBytes(const std::string& path);

// Creates the folder and its parents as needed.
bool MakeDirectories(const std::string& path);

// The file a write through path changes: a symbolic link is followed, also when what it
// names does not exist yet. Empty when the way there passes a link, or ends at a file,
// that another user owns in a sticky folder anyone may write to (unless that user owns
// the folder too), as the kernel's link protections refuse: such a path is not written.
std::string WriteTarget(const std::string& path);

// Whether an entry owned by owner in folder may be followed or written through.
bool IsTrustedIn(const std::string& folder, uid_t owner);

// Whether a write could replace (or create) the file, without touching anything. A file
// without any write bit is read-only for every user, as the read-only attribute is.
bool CanReplace(const std::string& target);
// Why a write could not replace (or create) the file at path; empty when it could.
std::string WhyNotReplaceable(const std::string& path);

// Replaces the file's contents as one step: a temporary file in the same folder is
// written, synced and renamed over the file, which keeps its permission bits. On any
// failure the file is left as it was and the result is false. Temporaries that a
// process which ended left beside the file are removed. *written, when given, is the
// identity of the new file.
bool ReplaceFileAtomically(const std::string& target, std::string_view bytes,
                           FileIdentity* written = nullptr);

// Holds a lock for a folder while it lives, so that the read-modify-write of a file in it
// by two processes of the user happens one after the other. The lock is a file in the
// user's private folder, which no other user can open, hold or fake.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
  int folderFd_ = -1;
  std::string name_;
};

std::string FolderOf(const std::string& path);

}  // namespace win16
