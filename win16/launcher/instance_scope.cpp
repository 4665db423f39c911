/*
 * Tells whether a run belongs to the shared desktop, and reduces the name of that desktop to a
 * string that can be compared. DesktopNameOfTheEnvironment picks the kind of server first, then
 * passes the matching environment variables to the Wayland or the X function. The prefixes
 * "wayland:" and "x11:" keep the two kinds apart, and an empty string means that no server was
 * found.
 */
#include "win16/launcher/instance_scope.h"

#include <cstdlib>

#include "win16/launcher/launch_options.h"
#include "win16/launcher/server_driver.h"

namespace win16::launcher {
namespace {

// Host names by which a display is this machine's own server.
constexpr const char* kLocalHosts[] = {"", "unix", "localhost"};

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool IsLocalHost(const std::string& host) {
  for (const char* local : kLocalHosts) {
    if (host == local) return true;
  }
  return false;
}

}  // namespace

bool SharesTheDesktop(const LaunchOptions& options) {
  return !options.headless && !options.server.HackMode() && !options.server.InAWindow();
}

// "tcp/localhost:10.0" loses the protocol, the local host and the screen and gives "x11::10". For
// "host::0" the last colon splits, so the host part is "host:" and the result "x11:host::0".
std::string CanonicalXDisplayName(const std::string& display) {
  // [protocol/]host:number[.screen]; "host::number" is DECnet, kept as it is.
  std::string::size_type colon = display.rfind(':');
  if (colon == std::string::npos) return "x11:" + display;
  std::string host = display.substr(0, colon);
  std::string::size_type slash = host.find('/');
  if (slash != std::string::npos) host = host.substr(slash + 1);
  std::string number = display.substr(colon + 1);
  std::string::size_type dot = number.find('.');
  if (dot != std::string::npos) number = number.substr(0, dot);
  return "x11:" + (IsLocalHost(host) ? std::string() : host) + ":" + number;
}

// An empty display stands for "wayland-0", so name[0] exists below.
std::string CanonicalWaylandName(const std::string& display, const std::string& runtimeFolder) {
  std::string name = display.empty() ? "wayland-0" : display;
  return "wayland:" + (name[0] == '/' ? name : runtimeFolder + "/" + name);
}

std::string DesktopNameOfTheEnvironment(const LaunchOptions& options) {
  std::optional<DisplayServer> server =
      DisplayServerOfTheEnvironment(options.server.HackMode() || !options.server.xDisplay.empty());
  if (!server) return "";
  if (*server == DisplayServer::Wayland) {
    return CanonicalWaylandName(Environment("WAYLAND_DISPLAY"), Environment("XDG_RUNTIME_DIR"));
  }
  return CanonicalXDisplayName(Environment("DISPLAY"));
}

}  // namespace win16::launcher
