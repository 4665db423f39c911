// The text a node gives of itself: its name and its five list links.
#include "diagnostics/text.h"
#include "scene/coordinates.h"

namespace {

struct LinkLine {
  const char* label;  // padded to 12 characters so the values line up
  CCoordinates* (CCoordinates::*link)() const;
};

constexpr LinkLine kLinks[] = {
    {"next Head   ", &CCoordinates::GetFirstChild},
    {"next Tail   ", &CCoordinates::GetLastChild},
    {"to Root     ", &CCoordinates::GetParent},
    {"list Next   ", &CCoordinates::GetNextSibling},
    {"list Before ", &CCoordinates::GetPreviousSibling},
};

}  // namespace

CText CCoordinates::Dump(short) const {
  CText text;
  text.Append(GetName());
  text.Append("\n");
  for (const LinkLine& line : kLinks) {
    text.Append(line.label);
    text.Append(static_cast<const void*>((this->*line.link)()));
    text.Append("\n");
  }
  return text;
}
