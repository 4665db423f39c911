#include "win16/launcher/desktop_driver.h"

#include <cstdlib>

namespace win16::launcher {
namespace {

struct DesktopDriver {
  Desktop desktop;
  const char* variable;  // the environment variable that names a desktop of the kind
  const char* module;
};

// In the order the environment is asked.
constexpr DesktopDriver kDesktopDrivers[] = {
    {Desktop::Wayland, "WAYLAND_DISPLAY", "wayland"},
    {Desktop::X11, "DISPLAY", "x11"},
};

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<Desktop> DesktopOfTheEnvironment(bool hackMode) {
  if (hackMode) return Desktop::X11;
  for (const DesktopDriver& entry : kDesktopDrivers) {
    if (IsSet(entry.variable)) return entry.desktop;
  }
  return std::nullopt;
}

const char* DriverModuleFor(Desktop desktop) {
  for (const DesktopDriver& entry : kDesktopDrivers) {
    if (entry.desktop == desktop) return entry.module;
  }
  return nullptr;
}

}  // namespace win16::launcher
