#include "win16/kernel/module.h"

namespace {

// The instance handle of the one module a process runs.
constexpr HINSTANCE kModuleInstance = 0x0100;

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

}  // namespace win16
