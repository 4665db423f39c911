// A build that cannot load modules (the web build) has its one display linked in.
#include "win16/drivers/driver_module.h"

namespace win16 {

DisplayDriver* LoadDisplayDriver(const std::string& name, std::string* error) {
  *error = "this build loads no display driver modules (asked for " + name + ")";
  return nullptr;
}

}  // namespace win16
