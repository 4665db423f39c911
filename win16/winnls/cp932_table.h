// Code page 932 as data (cp932_table.cpp, written by scripts/gen-cp932-table).
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16::winnls::table {

constexpr uint16_t kNone = 0xFFFF;
constexpr int kFirstTrail = 0x40;
constexpr int kTrailBytes = 0xFC - kFirstTrail + 1;
constexpr int kLeadBytes = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// The code point of each byte that is a character by itself; kNone for lead bytes.
extern const uint16_t kSingleByte[256];
// Row per lead byte (0x81-0x9F, then 0xE0-0xFC), column per trail byte from kFirstTrail.
extern const uint16_t kDoubleByte[kLeadBytes * kTrailBytes];
// kFromUnicodeCount pairs (code point, character), sorted by code point; a double-byte
// character is lead << 8 | trail.
extern const uint16_t kFromUnicode[];
extern const size_t kFromUnicodeCount;

}  // namespace win16::winnls::table
