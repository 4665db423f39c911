#include "win16/launcher/idle/server_idle_source.h"

#include <cstdlib>

#include "win16/drivers/wayland/wayland_idle_source.h"
#include "win16/drivers/x11/x11_idle_source.h"
#include "win16/launcher/idle/mutter_idle_source.h"
#include "win16/launcher/server_driver.h"

namespace win16::launcher {
namespace {

// An X display names its server; Wayland names its compositor by the environment alone.
using Opener = std::unique_ptr<IdleSource> (*)(const char* xDisplay, std::string* error);

struct ServerIdle {
  DisplayServer server;
  Opener open;
};

constexpr ServerIdle kOpeners[] = {
    {DisplayServer::X11, OpenX11IdleSource},
    {DisplayServer::Wayland, [](const char*, std::string* error) { return OpenWaylandIdleSource(error); }},
};

}  // namespace

std::unique_ptr<IdleSource> OpenServerIdleSource(const std::string& xDisplay, std::string* error) {
  std::optional<DisplayServer> chosen = DisplayServerOfTheEnvironment(!xDisplay.empty());
  if (!chosen) {
    *error = "no display found: the idle timer watches a desktop ($WAYLAND_DISPLAY or $DISPLAY)";
    return nullptr;
  }
  std::unique_ptr<IdleSource> source;
  for (const ServerIdle& entry : kOpeners) {
    if (entry.server == *chosen) source = entry.open(xDisplay.c_str(), error);
  }
  if (source || *chosen != DisplayServer::Wayland) return source;
  // GNOME's compositor tells programs the idle time on the session bus instead.
  std::string why;
  source = OpenMutterIdleSource(&why);
  if (!source) *error += "; " + why;
  return source;
}

}  // namespace win16::launcher
