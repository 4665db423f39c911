// The input script of a headless run: one event a line at a virtual time.
//   MS key [SHIFT+|CTRL+|ALT+]...NAME   press and release a key
//   MS type TEXT                        type the rest of the line (UTF-8)
//   MS move X Y                         move the cursor (one WM_MOUSEMOVE)
//   MS click X Y [left|right|middle]    press and release a button there
//   MS snapshot FILE.png                write the screen as it then is
// Times are non-decreasing; blank lines and lines starting with # are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win16/display/display.h"

namespace win16::headless {

enum class ScriptVerb { Key, Type, Move, Click, Snapshot };

struct ScriptLine {
  int lineNumber = 0;
  uint32_t timeMs = 0;
  ScriptVerb verb = ScriptVerb::Key;
  uint16_t vk = 0;  // key
  bool shift = false, ctrl = false, alt = false;
  std::string text;  // type: code page 932 bytes; snapshot: the file
  int16_t x = 0, y = 0;
  MouseButton button = MouseButton::Left;
};

struct Script {
  std::vector<ScriptLine> lines;
};

// Parses a whole script; on a malformed line returns false with "LINE: reason".
bool ParseScript(std::string_view text, Script* script, std::string* error);
// Far more events than any run plays; a longer file (such as a device that never ends)
// is refused before it fills the memory.
constexpr size_t kScriptSizeLimit = size_t{4} << 20;

// Reads and parses a file of at most kScriptSizeLimit bytes; the error names the file
// and the line.
bool LoadScript(const std::string& path, Script* script, std::string* error);

// The virtual key of a script key name ("F1", "ESCAPE", "A", "7" ...); 0 if unknown.
uint16_t VirtualKeyOfName(std::string_view name);

}  // namespace win16::headless
