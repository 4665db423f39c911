// The headless input script parser on any text: it never crashes, and what it accepts
// is in time order with every line where the text has it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "win16/display/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  win16::headless::Script script;
  std::string error;
  if (!win16::headless::ParseScript(text, &script, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  uint32_t lastTime = 0;
  int lastLine = 0;
  for (const win16::headless::ScriptLine& line : script.lines) {
    if (line.timeMs < lastTime || line.lineNumber <= lastLine) std::abort();
    lastTime = line.timeMs;
    lastLine = line.lineNumber;
  }
  return 0;
}
