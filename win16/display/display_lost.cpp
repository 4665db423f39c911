/*
 * Keeps one handler pointer for the whole process and passes it the reason a display gives up;
 * without a handler, prints that reason to stderr and aborts.
 */
#include "win16/display/display_lost.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace win16 {
namespace {

DisplayLostHandler& Handler() {
  static DisplayLostHandler handler = nullptr;
  return handler;
}

}  // namespace

void SetDisplayLostHandler(DisplayLostHandler handler) { Handler() = handler; }

void ReportDisplayLost(const std::string& reason) {
  if (DisplayLostHandler handler = Handler()) handler(reason);
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
  std::abort();
}

}  // namespace win16
