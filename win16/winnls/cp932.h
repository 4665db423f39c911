// Code page 932 (Shift-JIS) character rules shared by the layer: which bytes start a
// double-byte character, and case folding that touches ASCII letters only.
#pragma once

#include <string_view>

namespace win16::cp932 {

// Lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC. The byte after a lead
// byte is its second half, whatever its value (it may look like an ASCII letter).
bool IsLeadByte(unsigned char byte);

unsigned char ToUpperAscii(unsigned char byte);
unsigned char ToLowerAscii(unsigned char byte);

// Compares as the upper-cased texts would compare, byte by byte as unsigned values;
// the second byte of a double-byte character is compared exactly. <0, 0 or >0.
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace win16::cp932
