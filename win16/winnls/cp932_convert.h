// Conversion between code page 932 and Unicode, from the layer's own table of the code
// page, so that every build converts alike whatever its C library offers.
#pragma once

#include <string>
#include <string_view>

namespace win16::winnls {

// The code point of one character of one or two bytes; 0 when the bytes are no
// character of the code page (and for the NUL byte).
char32_t Cp932ToUnicode(std::string_view character);

// The character of a code point; empty when the code page has none.
std::string UnicodeToCp932(char32_t code);

// Characters the code page cannot hold, and bytes that are no UTF-8, are left out (a key
// press the program cannot read is better dropped than turned into another character);
// *complete, when given, tells whether nothing was.
std::string Utf8ToCp932(std::string_view utf8, bool* complete = nullptr);

// Bytes that are no character of the code page become '?'; a lead byte that ends the
// text is left out.
std::string Cp932ToUtf8(std::string_view cp932);

}  // namespace win16::winnls
