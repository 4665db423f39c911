// Where a private-profile file lives and how its bytes are read and replaced.
#pragma once

#include <optional>
#include <string>

namespace win16 {

// A bare file name lives in the Windows directory; a name with a slash is used as it is.
// An empty name has no path.
std::optional<std::string> ProfilePath(const char* file);
bool IsBareFileName(const char* file);

enum class ReadStatus { Ok, Missing, Failed };
struct FileBytes {
  ReadStatus status;
  std::string bytes;
};
FileBytes ReadFileBytes(const std::string& path);

// Creates the folder and its parents as needed.
bool MakeDirectories(const std::string& path);

// Replaces the file's contents as one step: a temporary file in the same folder is
// written, synced and renamed over the file, which keeps its permission bits. On any
// failure the file is left as it was and the result is false.
bool ReplaceFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace win16
