// Builds one trace line in a buffer that is reused from call to call.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "win16/gdi/trace.h"
#include "win16/types.h"

namespace win16::gdi {

class TraceLine {
 public:
  TraceLine& Word(std::string_view word);  // starts a new line
  TraceLine& Int(int value);
  TraceLine& Colour(COLORREF colour);  // RRGGBB, upper-case hex
  void WriteTo(GdiTrace& trace) const { trace.Line(text_); }

 private:
  std::string text_;
};

TraceLine& ReusableTraceLine(std::string_view word);

}  // namespace win16::gdi
