// The module win16-wayland.drv: the desktop display on a Wayland compositor.
#include "win16/drivers/display_driver.h"
#include "win16/drivers/wayland/wayland_display.h"
#include "win16/drivers/wayland/wayland_idle_source.h"

namespace win16 {
namespace {

class WaylandDriver final : public DisplayDriver {
 public:
  std::unique_ptr<Display> Open(const DesktopRequest& request, std::string* error) override {
    return OpenWaylandDisplay(request, error);
  }
};

// Wayland names its compositor by the environment alone.
IdleSource* NewWaylandIdleSource(const char*, std::string* error) {
  return OpenWaylandIdleSource(error).release();
}

}  // namespace
}  // namespace win16

WIN16_DISPLAY_DRIVER_ENTRY(win16::WaylandDriver)
WIN16_IDLE_SOURCE_ENTRY(win16::NewWaylandIdleSource)
