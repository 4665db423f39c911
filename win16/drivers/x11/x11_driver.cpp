// The module win16-x11.drv: the X11 display straight through Xlib.
#include "win16/drivers/display_driver.h"
#include "win16/drivers/x11/x11_display.h"

namespace win16 {
namespace {

class X11Driver final : public DisplayDriver {
 public:
  std::unique_ptr<Display> Open(const DriverRequest& request, std::string* error) override {
    return OpenX11Display(request, error);
  }
};

}  // namespace
}  // namespace win16

WIN16_DISPLAY_DRIVER_ENTRY(win16::X11Driver)
