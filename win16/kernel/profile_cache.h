// The profile file a task used last, kept in memory as Windows keeps it: reads are
// answered from memory and writes change it there. The changes reach the disk together,
// in one replace of the file, made under the folder's lock on top of whatever another
// process wrote in the meantime, so that neither loses the other's keys.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "win16/kernel/ini_document.h"
#include "win16/kernel/kernel_clock.h"
#include "win16/kernel/profile_file.h"

namespace win16 {

struct ProfileChange {
  enum class Kind { Set, RemoveKey, RemoveSection };
  Kind kind;
  std::string section;
  std::string key;
  std::string value;
  // True when the document changed.
  bool ApplyTo(IniDocument& document) const;
};

class ProfileCache {
 public:
  using Clock = KernelClock::Clock;

  // The document of the file at path; empty when the file is missing or cannot be read.
  const IniDocument& Read(const std::string& path);
  // False, with nothing changed, when the file could not be written.
  bool Change(const std::string& path, bool bareName, const ProfileChange& change);
  // Writes the changes back; true when there were none or they are on the disk.
  bool Flush();
  // Flushes the file's cache, and reads the file again on its next use: what
  // WritePrivateProfileString(NULL, NULL, NULL, file) asks, so that the file may be edited.
  // No path: whichever file the cache holds.
  bool FlushAndForget(const std::optional<std::string>& path);
  // Writes back changes that are older than the write-back delay.
  void FlushWhenDue();

 private:
  // lookAtTheDisk: check the file now, not only when the cache has not been used lately.
  void Use(const std::string& path, bool lookAtTheDisk);
  void Load();
  bool WriteBack();

  std::string path_;
  bool bareName_ = false;
  ReadStatus status_ = ReadStatus::Missing;
  FileIdentity identity_;
  std::optional<IniDocument> document_;
  // The bytes of each file as last read or written by this process: a file that could be
  // read once keeps them for the run when it can no longer be read (moved away, replaced
  // by a folder, made unreadable), so that no setting silently falls back to its default.
  std::map<std::string, std::string> lastKnown_;
  std::vector<ProfileChange> changes_;  // since the document was last written back
  bool dirty_ = false;                  // the changes make a difference to the document
  Clock::time_point lastUse_;
  Clock::time_point firstChange_;
};

ProfileCache& TheProfileCache();

}  // namespace win16
