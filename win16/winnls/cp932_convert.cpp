/*
 * Converts text one character at a time, through arrays indexed by the bytes in one direction and
 * a sorted list searched by code point in the other. UTF-8 input is decoded and checked before the
 * lookup. For code page input, the lead byte decides how many bytes are looked up together, and
 * the result is encoded as UTF-8.
 */
#include "win16/winnls/cp932_convert.h"

#include <algorithm>
#include <cstdint>

#include "win16/winnls/cp932.h"
#include "win16/winnls/cp932_table.h"

namespace win16::winnls {
namespace {

// The argument must be a lead byte, as nothing is checked here. The two ranges are packed without
// a gap: 0x9F gives row 30, 0xE0 gives row 31.
int LeadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81 : (0x9F - 0x81 + 1) + lead - 0xE0; }

// One UTF-8 sequence at text[*i]: its code point, or -1 for a malformed one (then *i
// moves past one byte only, so that what follows is still read).
long NextCodePoint(std::string_view text, size_t* i) {
  const unsigned char first = static_cast<unsigned char>(text[*i]);
  struct Form {
    unsigned char mask, value;
    int length;
    long minimum;
  };
  static constexpr Form kForms[] = {
      {0x80, 0x00, 1, 0}, {0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  for (const Form& form : kForms) {
    if ((first & form.mask) != form.value) continue;
    // A sequence cut off by the end of the text counts as malformed.
    if (*i + form.length > text.size()) break;
    long code = first & static_cast<unsigned char>(~form.mask);
    for (int k = 1; k < form.length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[*i + k]);
      if ((next & 0xC0) != 0x80) {
        ++*i;
        return -1;
      }
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms fail the minimum: 0xC0 0x80 decodes to 0, which is below 0x80. Surrogates are
    // rejected too.
    if (code < form.minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) break;
    *i += form.length;
    return code;
  }
  ++*i;
  return -1;
}

// Three bytes are enough because the code points come from 16-bit table entries.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | code >> 6);
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | code >> 12);
    *out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

char32_t Cp932ToUnicode(std::string_view character) {
  uint16_t code = table::kNone;
  if (character.size() == 1) {
    code = table::kSingleByte[static_cast<unsigned char>(character[0])];
  } else if (character.size() == 2 && cp932::IsLeadByte(static_cast<unsigned char>(character[0]))) {
    const int trail = static_cast<unsigned char>(character[1]) - table::kFirstTrail;
    if (trail >= 0 && trail < table::kTrailBytes) {
      // For 0x82 0xA0 the row is 1 and the column 96, so the index is 1 * 189 + 96 = 285.
      code = table::kDoubleByte[LeadRow(static_cast<unsigned char>(character[0])) * table::kTrailBytes + trail];
    }
  }
  return code == table::kNone ? 0 : code;
}

std::string UnicodeToCp932(char32_t code) {
  if (code >= table::kNone) return {};
  const uint16_t* begin = table::kFromUnicode;
  const size_t count = table::kFromUnicodeCount;
  // Finds the first pair whose code point is not below the wanted one. If there is none, low ends
  // at count, which has to be tested before the pair is read.
  size_t low = 0, high = count;
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (begin[middle * 2] < code) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == count || begin[low * 2] != code) return {};
  const uint16_t character = begin[low * 2 + 1];
  if (character > 0xFF) return {static_cast<char>(character >> 8), static_cast<char>(character & 0xFF)};
  return std::string(1, static_cast<char>(character));
}

std::string Utf8ToCp932(std::string_view utf8, bool* complete) {
  std::string out;
  bool whole = true;
  for (size_t i = 0; i < utf8.size();) {
    const long code = NextCodePoint(utf8, &i);
    const std::string character = code < 0 ? std::string() : UnicodeToCp932(static_cast<char32_t>(code));
    if (character.empty()) {
      whole = false;
      // NextCodePoint has already advanced i, so the loop still makes progress.
      continue;
    }
    out += character;
  }
  if (complete) *complete = whole;
  return out;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  for (size_t i = 0; i < cp932.size();) {
    const size_t length = cp932::IsLeadByte(static_cast<unsigned char>(cp932[i])) ? 2 : 1;
    if (i + length > cp932.size()) break;
    const std::string_view character = cp932.substr(i, length);
    const char32_t code = Cp932ToUnicode(character);
    // Zero stands for both NUL and no character, so the bytes themselves decide. The explicit
    // length keeps the NUL in the view.
    if (code == 0 && character != std::string_view("\0", 1)) {
      out += '?';
    } else {
      AppendUtf8(code, &out);
    }
    // An unknown pair is consumed whole and yields a single '?'.
    i += length;
  }
  return out;
}

}  // namespace win16::winnls
