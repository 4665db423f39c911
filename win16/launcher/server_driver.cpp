#include "win16/launcher/server_driver.h"

#include <cstdlib>

namespace win16::launcher {
namespace {

struct ServerDriver {
  DisplayServer server;
  const char* variable;  // the environment variable that names a server of the kind
  const char* module;
};

// In the order the environment is asked.
constexpr ServerDriver kServerDrivers[] = {
    {DisplayServer::Wayland, "WAYLAND_DISPLAY", "wayland"},
    {DisplayServer::X11, "DISPLAY", "x11"},
};

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<DisplayServer> DisplayServerOfTheEnvironment(bool hackMode) {
  if (hackMode) return DisplayServer::X11;
  for (const ServerDriver& entry : kServerDrivers) {
    if (IsSet(entry.variable)) return entry.server;
  }
  return std::nullopt;
}

const char* DriverModuleFor(DisplayServer server) {
  for (const ServerDriver& entry : kServerDrivers) {
    if (entry.server == server) return entry.module;
  }
  return nullptr;
}

}  // namespace win16::launcher
