#include "win16/kernel/profile_cache.h"

#include <cstdlib>

#include "win16/kernel/profile_failure.h"

namespace win16 {

namespace {

// A cache used within this time is answered without looking at the disk: the reads of
// one burst (a program's settings) all see one version of the file, never a mix of two.
constexpr auto kTrustedWhileInUse = std::chrono::seconds(1);
// Changes wait this long for the rest of their burst before they are written back.
constexpr auto kWriteBackDelay = std::chrono::seconds(1);

void FlushAtExit() { TheProfileCache().Flush(); }

}  // namespace

bool ProfileChange::ApplyTo(IniDocument& document) const {
  switch (kind) {
    case Kind::Set:
      return document.Set(section, key, value);
    case Kind::RemoveKey:
      return document.RemoveKey(section, key);
    case Kind::RemoveSection:
      return document.RemoveSection(section);
  }
  return false;
}

ProfileCache& TheProfileCache() {
  static ProfileCache cache;
  return cache;
}

void ProfileCache::Load() {
  document_.reset();  // one copy of a large file at a time
  FileBytes contents = ReadFileBytes(path_);
  status_ = contents.status;
  identity_ = contents.identity;
  if (status_ == ReadStatus::Ok) {
    lastKnown_[path_] = contents.bytes;
    document_.emplace(std::move(contents.bytes));
  } else {
    auto known = lastKnown_.find(path_);
    document_.emplace(known != lastKnown_.end() ? known->second : std::string());
  }
  dirty_ = false;
  for (const ProfileChange& change : changes_) {
    dirty_ = change.ApplyTo(*document_) || dirty_;
  }
}

void ProfileCache::Use(const std::string& path, bool lookAtTheDisk) {
  const Clock::time_point now = KernelNow();
  if (path != path_ || !document_) {
    Flush();
    path_ = path;
    Load();
  } else if ((lookAtTheDisk || now - lastUse_ > kTrustedWhileInUse) &&
             !(IdentityOf(path_) == identity_)) {
    Load();
  }
  lastUse_ = now;
}

const IniDocument& ProfileCache::Read(const std::string& path) {
  Use(path, false);
  return *document_;
}

bool ProfileCache::Change(const std::string& path, bool bareName, const ProfileChange& change) {
  // A write builds on the newest version: it is what a flush would rebase onto anyway.
  Use(path, true);
  bareName_ = bareName;
  if (status_ == ReadStatus::Failed) {
    ReportProfileWriteFailure(path_, "it cannot be read, and is not replaced unread");
    return false;
  }
  if (std::string why = WhyNotReplaceable(path_); !why.empty()) {
    ReportProfileWriteFailure(path_, why);
    return false;  // nothing is changed that may not be written
  }
  // Kept even when it changes nothing here: another process may change the file before
  // the write-back, and then it does.
  if (changes_.empty()) {
    firstChange_ = KernelNow();
    static bool registered = std::atexit(FlushAtExit) == 0;
    (void)registered;
  }
  changes_.push_back(change);
  dirty_ = change.ApplyTo(*document_) || dirty_;
  return true;
}

bool ProfileCache::WriteBack() {
  // A bare name lives in the Windows directory, made with its first setting.
  if (bareName_ && !MakeDirectories(FolderOf(path_))) {
    return false;
  }
  const std::string target = WriteTarget(path_);
  FolderLock lock(FolderOf(target));
  if (!(IdentityOf(path_) == identity_)) {
    Load();  // another process wrote: our changes go on top of its version
    if (status_ == ReadStatus::Failed) {
      return false;
    }
  }
  if (!dirty_) {
    return true;
  }
  std::string bytes = document_->Bytes();
  if (!ReplaceFileAtomically(target, bytes, &identity_)) {
    return false;
  }
  lastKnown_[path_] = std::move(bytes);
  return true;
}

bool ProfileCache::Flush() {
  if (changes_.empty()) {
    return true;
  }
  bool written = WriteBack();
  if (!written) {
    ReportProfileWriteFailure(path_, "the write failed");
  }
  changes_.clear();
  dirty_ = false;
  if (written) {
    status_ = ReadStatus::Ok;
  } else {
    document_.reset();  // what the disk holds is read again on the next use
  }
  return written;
}

bool ProfileCache::FlushAndForget(const std::optional<std::string>& path) {
  if (path && *path != path_) {
    return true;
  }
  bool written = Flush();
  document_.reset();
  return written;
}

void ProfileCache::FlushWhenDue() {
  if (!changes_.empty() && KernelNow() - firstChange_ >= kWriteBackDelay) {
    Flush();
  }
}

}  // namespace win16
