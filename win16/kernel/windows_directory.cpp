#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win16/kernel/config.h"
#include "win16/kernel/profile_file.h"

namespace {

constexpr char kFolderName[] = "nightfog";

std::string explicitDirectory;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string HomeDirectory() {
  std::string home = Environment("HOME");
  if (!home.empty()) {
    return home;
  }
  const passwd* entry = ::getpwuid(::geteuid());
  return (entry != nullptr && entry->pw_dir != nullptr) ? entry->pw_dir : ".";
}

}  // namespace

namespace win16 {

// An empty name goes back to the environment's choice.
void SetWindowsDirectory(const std::string& dir) { explicitDirectory = dir; }

std::string GetWindowsDirectoryPath() {
  if (!explicitDirectory.empty()) {
    return explicitDirectory;
  }
  std::string fromEnvironment = Environment("NIGHTFOG_WINDIR");
  if (!fromEnvironment.empty()) {
    return fromEnvironment;
  }
  std::string configHome = Environment("XDG_CONFIG_HOME");
  if (configHome.empty()) {
    configHome = HomeDirectory() + "/.config";
  }
  return configHome + "/" + kFolderName;
}

bool IsBareFileName(const char* file) { return std::strchr(file, '/') == nullptr; }

std::optional<std::string> ProfilePath(const char* file) {
  if (file == nullptr || *file == '\0') {
    return std::nullopt;
  }
  if (!IsBareFileName(file)) {
    return std::string(file);
  }
  return GetWindowsDirectoryPath() + "/" + file;
}

}  // namespace win16
