// The desktop of the run, which the previous-instance test tells apart.
#include <string>

#include "win16/kernel/config.h"

namespace win16 {
namespace {

std::string& DesktopName() {
  static std::string name;
  return name;
}

}  // namespace

void SetDesktopName(const std::string& name) { DesktopName() = name; }
std::string GetDesktopName() { return DesktopName(); }

}  // namespace win16
