// WritePng for builds without the PNG library (the web build): the same 8-bit RGB
// picture, its data kept in stored (uncompressed) deflate blocks. Reading is left to
// the builds that have the library.
#include <array>
#include <cstdint>
#include <string>

#include "win16/gdi/png.h"
#include "win16/kernel/output_file.h"

namespace win16 {
namespace {

// A stored block gives its length in 16 bits, so this is the most one can hold.
constexpr size_t kStoredBlockMax = 65535;

// The CRC-32 of each single byte value, low bit first, built on the first call so that Crc can
// take a byte per step.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Covers bytes from index from to the end of the string, so it has to run before anything else is
// appended.
uint32_t Crc(const std::string& bytes, size_t from) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < bytes.size(); ++i) c = CrcTable()[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void Append32(std::string* out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) *out += static_cast<char>(v >> shift & 0xFF);
}

// The length counts data alone, while the CRC covers type and data; that is why start is taken
// after the length is written.
void AppendChunk(std::string* out, const char* type, const std::string& data) {
  Append32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out->size();
  *out += type;
  *out += data;
  Append32(out, Crc(*out, start));
}

// Wraps raw as a zlib stream: two header bytes, the stored blocks, then the Adler-32 sum (a and b)
// high byte first. 100000 bytes make two blocks, of 65535 and 34465.
std::string Deflated(const std::string& raw) {
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (char ch : raw) {
    a = (a + static_cast<uint8_t>(ch)) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  // The body runs at least once, so empty input still gets the final block a stream must end with.
  do {
    const size_t n = std::min(kStoredBlockMax, raw.size() - at);
    const bool last = at + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, then its complement: 34465 is 0x86A1, written A1 86 5E 79.
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  Append32(&z, b << 16 | a);
  return z;
}

}  // namespace

bool WritePng(const Surface& surface, const char* path, std::string* why) {
  std::string ignored;
  if (why == nullptr) why = &ignored;
  if (!path || surface.width <= 0 || surface.height <= 0) {
    *why = "no picture to write";
    return false;
  }
  std::string raw;
  // Each row takes one filter byte and three bytes per pixel: a 2 by 2 picture needs 14 bytes.
  raw.reserve((static_cast<size_t>(surface.width) * 3 + 1) * surface.height);
  for (int y = 0; y < surface.height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < surface.width; ++x) {
      const uint32_t p = surface.At(x, y);
      raw += static_cast<char>(p >> 16 & 0xFF);
      raw += static_cast<char>(p >> 8 & 0xFF);
      raw += static_cast<char>(p & 0xFF);
    }
  }
  std::string header;
  Append32(&header, static_cast<uint32_t>(surface.width));
  Append32(&header, static_cast<uint32_t>(surface.height));
  // The explicit length 5 keeps the zero bytes, at which a plain literal would end.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string file = "\x89PNG\r\n\x1a\n";
  AppendChunk(&file, "IHDR", header);
  AppendChunk(&file, "IDAT", Deflated(raw));
  AppendChunk(&file, "IEND", "");
  return WriteWholeFile(path, file, why);
}

// Fails whatever the path, and leaves the surface untouched.
bool ReadPng(const char*, Surface*) { return false; }

}  // namespace win16
