// The loaded module's record and the module functions a program asks KERNEL.
#include "win16/kernel/copy_text.h"
#include "win16/kernel/module.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/winnls/cp932.h"

namespace {

// The one module a process runs; its module and instance handles are the same number.
constexpr HINSTANCE kModuleInstance{0x0100};

const Win16Module* loadedModule = nullptr;

}  // namespace

namespace win16 {

HINSTANCE RegisterLoadedModule(const Win16Module& module) {
  loadedModule = &module;
  return kModuleInstance;
}

const Win16Module* ModuleOf(HINSTANCE instance) {
  return instance == kModuleInstance ? loadedModule : nullptr;
}

const Win16Module* LoadedModule() { return loadedModule; }

}  // namespace win16

HMODULE GetModuleHandle(LPCSTR moduleName) {
  if (moduleName == nullptr || loadedModule == nullptr || loadedModule->residentName == nullptr) {
    return 0;
  }
  return win16::cp932::CompareIgnoringCase(moduleName, loadedModule->residentName) == 0
             ? kModuleInstance
             : 0;
}

// No module here exports procedures by name: the program's own exports are called
// through procedure instances, and there is no pen system (its module handle is 0).
FARPROC GetProcAddress(HMODULE /*module*/, LPCSTR /*procName*/) { return 0; }

// GetProcAddress hands out no procedure, so no FARPROC stands for an address.
void* ProcAddressOf(FARPROC /*proc*/) { return nullptr; }

namespace win16 {

std::string ExecutablePath() {
  char path[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace win16

short GetModuleFileName(HINSTANCE instance, LPSTR buffer, short size) {
  if (win16::ModuleOf(instance) == nullptr || buffer == nullptr || size <= 0) {
    return 0;
  }
  const std::string path = win16::ExecutablePath();
  if (path.empty()) {
    buffer[0] = '\0';
    return 0;
  }
  return static_cast<short>(win16::CopyTextToBuffer(path, buffer, static_cast<size_t>(size)));
}
