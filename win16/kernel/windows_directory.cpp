#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win16/kernel/config.h"
#include "win16/kernel/module.h"
#include "win16/kernel/profile_file.h"

namespace {

// Before a module is loaded (the layer's own tests) the folder still needs a name.
constexpr char kUnnamedModule[] = "WIN16";

std::string explicitDirectory;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The running module's resident name, or that of the installation it belongs to: its
// folder is the name in lower case, its variable the name followed by _WINDIR, as a
// program expects to find them.
std::string ResidentName() {
  const Win16Module* module = win16::LoadedModule();
  if (module == nullptr) return kUnnamedModule;
  LPCSTR name = module->windowsDirectoryOf != nullptr ? module->windowsDirectoryOf : module->residentName;
  return name != nullptr && *name != '\0' ? name : kUnnamedModule;
}

std::string InLowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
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
  const std::string residentName = ResidentName();
  std::string fromEnvironment = Environment((residentName + "_WINDIR").c_str());
  if (!fromEnvironment.empty()) {
    return fromEnvironment;
  }
  std::string configHome = Environment("XDG_CONFIG_HOME");
  if (configHome.empty()) {
    configHome = HomeDirectory() + "/.config";
  }
  return configHome + "/" + InLowerCase(residentName);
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
