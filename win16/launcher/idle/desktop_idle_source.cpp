/*
 * Finds which desktop the environment names, loads that desktop's driver module and asks its entry
 * point for an idle source. On Wayland alone, a module that yields none is followed by a try at
 * Mutter's monitor.
 */
#include "win16/launcher/idle/desktop_idle_source.h"

#include "win16/drivers/driver_module.h"
#include "win16/launcher/desktop_driver.h"
#include "win16/launcher/desktop_launch.h"
#include "win16/launcher/idle/mutter_idle_source.h"

namespace win16::launcher {

std::unique_ptr<IdleSource> OpenDesktopIdleSource(const DesktopOptions& desktop, std::string* error) {
  std::optional<Desktop> chosen = DesktopOfTheEnvironment(!desktop.xDisplay.empty());
  if (!chosen) {
    *error = "no display found: the idle timer watches a desktop ($WAYLAND_DISPLAY or $DISPLAY)";
    return nullptr;
  }
  auto entry = reinterpret_cast<IdleSourceEntry>(
      LoadDriverEntry(DriverModuleFor(*chosen), kIdleSourceEntry, error));
  // A module that does not load ends the search, on Wayland too.
  if (entry == nullptr) return nullptr;
  std::unique_ptr<IdleSource> source(entry(kIdleSourceVersion, desktop.xDisplay.c_str(), error));
  if (source || *chosen != Desktop::Wayland) return source;
  // GNOME's compositor tells programs the idle time on the session bus instead.
  std::string why;
  source = OpenMutterIdleSource(&why);
  // Appended, so that the module's own reason stays in front.
  if (!source) *error += "; " + why;
  return source;
}

}  // namespace win16::launcher
