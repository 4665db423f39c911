/*
 * Folds and classifies bytes by fixed ranges, independent of any locale, and compares two texts in
 * one pass that stops at the first difference.
 */
#include "win16/winnls/cp932.h"

namespace win16::cp932 {

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

unsigned char ToUpperAscii(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}

unsigned char ToLowerAscii(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

int CompareIgnoringCase(std::string_view a, std::string_view b) {
  size_t i = 0;
  bool secondHalf = false;
  while (i < a.size() && i < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    // A second half may have a letter's value: folding it would make 0x83 0x61 equal to 0x83 0x41.
    if (!secondHalf) {
      ca = ToUpperAscii(ca);
      cb = ToUpperAscii(cb);
    }
    if (ca != cb) {
      return ca < cb ? -1 : 1;
    }
    // Equal bytes: both texts agree on whether the next byte is a second half.
    secondHalf = !secondHalf && IsLeadByte(ca);
    ++i;
  }
  // The common part is equal after folding, so a shorter text sorts first.
  if (a.size() == b.size()) {
    return 0;
  }
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace win16::cp932
