// The module win16-sdl.drv: the desktop display through SDL2.
#include "win16/drivers/display_driver.h"
#include "win16/drivers/sdl/sdl_display.h"

namespace win16 {
namespace {

class SdlDriver final : public DisplayDriver {
 public:
  std::unique_ptr<Display> Open(const DesktopRequest& request, std::string* error) override {
    return OpenSdlDisplay(request, error);
  }
};

}  // namespace
}  // namespace win16

WIN16_DISPLAY_DRIVER_ENTRY(win16::SdlDriver)
