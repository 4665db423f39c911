/*
 * Finds a display driver's module by name, loads it and asks it for its driver object.
 * LoadDisplayDriver relies on LoadDriverEntry, which searches the directories in order and
 * resolves the entry symbol. Each failure returns null with its own reason in *error. A loaded
 * module is not closed here, since the driver's code and object live in it.
 */
#include "win16/drivers/driver_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "win16/kernel/config.h"

namespace win16 {
namespace {

constexpr const char* kFilePrefix = "win16-";
constexpr const char* kFileSuffix = ".drv";

// Empty when the path has no slash or only a leading one; the search then skips the places
// relative to the executable.
std::string ExecutableDirectory() {
  const std::string exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

std::string Joined(const std::vector<std::string>& directories) {
  std::string text;
  for (const std::string& directory : directories) text += (text.empty() ? "" : ", ") + directory;
  return text;
}

}  // namespace

std::string DisplayDriverFileName(const std::string& name) {
  return kFilePrefix + name + kFileSuffix;
}

// The order is the priority: a driver beside the executable comes before an installed one.
// Directories with the same spelling are listed once, so the error message does not repeat them.
std::vector<std::string> DisplayDriverDirectories() {
  std::vector<std::string> directories;
  auto add = [&directories](const std::string& directory) {
    if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
      directories.push_back(directory);
    }
  };
  std::string beside = ExecutableDirectory();
  if (!beside.empty()) {
    add(beside);
    // An installation moved to another prefix keeps its drivers where bin/.. says.
    if (*WIN16_RELATIVE_DRIVER_DIR) add(beside + "/" + WIN16_RELATIVE_DRIVER_DIR);
  }
  add(WIN16_INSTALLED_DRIVER_DIR);
  return directories;
}

void* LoadDriverEntry(const std::string& name, const char* symbol, std::string* error) {
  std::string file = DisplayDriverFileName(name);
  std::vector<std::string> directories = DisplayDriverDirectories();
  std::string path;
  for (const std::string& directory : directories) {
    std::string candidate = directory + "/" + file;
    // Only existence is tested, and the first hit ends the search: if that file then fails to
    // load, later directories are not tried.
    if (access(candidate.c_str(), F_OK) == 0) {
      path = candidate;
      break;
    }
  }
  if (path.empty()) {
    *error = "the display driver " + file + " is not installed (looked in " + Joined(directories) + ")";
    return nullptr;
  }
  // Every symbol now, so that a library the module lacks shows here and not mid-run.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    *error = "cannot load the display driver " + path + ": " + dlerror();
    return nullptr;
  }
  void* entry = dlsym(module, symbol);
  if (entry == nullptr) {
    *error = path + " is not a display driver: it has no " + symbol;
    return nullptr;
  }
  return entry;
}

DisplayDriver* LoadDisplayDriver(const std::string& name, std::string* error) {
  auto entry = reinterpret_cast<DisplayDriverEntry>(LoadDriverEntry(name, kDisplayDriverEntry, error));
  // *error already holds the reason from LoadDriverEntry.
  if (entry == nullptr) return nullptr;
  // The module compares this number with the one it was built with and returns null if they
  // differ, before any virtual call could go through a mismatched class layout.
  DisplayDriver* driver = entry(kDisplayDriverVersion);
  if (driver == nullptr) {
    *error = DisplayDriverFileName(name) + " was built for another version of the display driver interface";
    return nullptr;
  }
  return driver;
}

}  // namespace win16
