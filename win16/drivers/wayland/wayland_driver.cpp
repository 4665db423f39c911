// The module win16-wayland.drv: the display on a Wayland compositor.
#include "win16/drivers/display_driver.h"
#include "win16/drivers/wayland/wayland_display.h"

namespace win16 {
namespace {

class WaylandDriver final : public DisplayDriver {
 public:
  std::unique_ptr<Display> Open(const DriverRequest& request, std::string* error) override {
    return OpenWaylandDisplay(request, error);
  }
};

}  // namespace
}  // namespace win16

WIN16_DISPLAY_DRIVER_ENTRY(win16::WaylandDriver)
