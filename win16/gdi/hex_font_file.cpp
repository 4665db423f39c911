#include "win16/gdi/hex_font_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if __has_include(<zlib.h>)
#include <zlib.h>
#define WIN16_FONTS_MAY_BE_COMPRESSED 1
#else
#include <fstream>
#include <sstream>
#endif

#include <algorithm>
#include <cstring>
#include <utility>

namespace win16::gdi {
namespace {

constexpr size_t kNarrowDigits = 32;
constexpr size_t kWideDigits = 64;
// A line is at most a six-digit code, the colon, 64 digits and a line end.
constexpr size_t kMaxLine = 80;
constexpr size_t kChunk = 1 << 16;

struct Line {
  char32_t code = 0;
  size_t digitsAt = 0;  // offset of the digits in the text given to ParseLine
  size_t digits = 0;
};

// The line text (without its '\n'); nullopt when it is no glyph line.
std::optional<Line> ParseLine(const char* text, size_t length) {
  const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
  if (colon == nullptr || colon == text) return std::nullopt;
  Line line;
  for (const char* p = text; p < colon; ++p) {
    int v = HexDigitValue(*p);
    if (v < 0) return std::nullopt;
    line.code = line.code * 16 + static_cast<char32_t>(v);
  }
  line.digitsAt = static_cast<size_t>(colon - text) + 1;
  line.digits = length - line.digitsAt;
  while (line.digits > 0 && text[line.digitsAt + line.digits - 1] == '\r') --line.digits;
  if (line.digits != kNarrowDigits && line.digits != kWideDigits) return std::nullopt;
  return line;
}

// Whether every line of the file is a glyph line and the codes rise: then the file
// can be bisected. Reads it once in chunks.
bool IsSortedGlyphFile(int fd) {
  std::string carry;
  char chunk[kChunk];
  bool first = true;
  char32_t last = 0;
  auto take = [&](const char* text, size_t length) {
    if (length == 0) return true;
    if (length > kMaxLine) return false;
    std::optional<Line> line = ParseLine(text, length);
    if (!line || (!first && line->code <= last)) return false;
    first = false;
    last = line->code;
    return true;
  };
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0) return false;
    if (n == 0) break;
    const char* p = chunk;
    const char* end = chunk + n;
    while (p < end) {
      const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      if (newline == nullptr) {
        carry.append(p, end);
        if (carry.size() > kMaxLine) return false;
        break;
      }
      if (carry.empty()) {
        if (!take(p, static_cast<size_t>(newline - p))) return false;
      } else {
        carry.append(p, newline);
        if (!take(carry.data(), carry.size())) return false;
        carry.clear();
      }
      p = newline + 1;
    }
  }
  return take(carry.data(), carry.size());
}

// What the user reads, after the name of the program that wanted the file.
std::string FontFileProblem(const std::string& path, const char* problem) {
  return std::string(program_invocation_short_name) + ": font file " + path + " " + problem;
}

}  // namespace

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

HexFontFile::~HexFontFile() = default;

HexFontFile::HexFontFile(HexFontFile&& other) noexcept { *this = std::move(other); }

HexFontFile& HexFontFile::operator=(HexFontFile&& other) noexcept {
  std::swap(fd_, other.fd_);
  std::swap(size_, other.size_);
  std::swap(contents_, other.contents_);
  std::swap(index_, other.index_);
  return *this;
}

bool HexFontFile::Open(const std::string& path, std::string* message) {
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.valid()) {
    struct stat info;
    if (fstat(fd.get(), &info) == 0 && IsSortedGlyphFile(fd.get())) {
      fd_ = std::move(fd);
      size_ = static_cast<uint64_t>(info.st_size);
      return true;
    }
  }
  return ReadWhole(path, message);
}

// zlib reads plain and gzip-compressed files alike; some systems ship the font files
// compressed only.
bool HexFontFile::ReadWhole(const std::string& path, std::string* message) {
#ifdef WIN16_FONTS_MAY_BE_COMPRESSED
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) file = gzopen((path + ".gz").c_str(), "rb");
  if (!file) {
    *message = FontFileProblem(path, "not found");
    return false;
  }
  contents_.clear();
  char buffer[kChunk];
  int read;
  while ((read = gzread(file, buffer, sizeof buffer)) > 0) contents_.append(buffer, read);
  const bool failed = read < 0;
  gzclose(file);
  if (failed) {
    *message = FontFileProblem(path, "cannot be read");
    return false;
  }
#else
  // Without zlib (the web build) the files are plain; the page unpacks them.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *message = FontFileProblem(path, "not found");
    return false;
  }
  std::ostringstream whole;
  whole << file.rdbuf();
  if (file.bad()) {
    *message = FontFileProblem(path, "cannot be read");
    return false;
  }
  contents_ = whole.str();
#endif
  size_t start = 0;
  while (start < contents_.size()) {
    size_t end = contents_.find('\n', start);
    if (end == std::string::npos) end = contents_.size();
    if (std::optional<Line> line = ParseLine(contents_.data() + start, end - start)) {
      index_.push_back(Entry{line->code, static_cast<uint32_t>(start + line->digitsAt),
                             static_cast<uint32_t>(line->digits)});
    }
    start = end + 1;
  }
  std::stable_sort(index_.begin(), index_.end(),
                   [](const Entry& a, const Entry& b) { return a.code < b.code; });
  return true;
}

std::optional<std::string> HexFontFile::Find(char32_t code) const {
  if (fd_.valid()) return Bisect(code);
  auto it = std::lower_bound(index_.begin(), index_.end(), code,
                             [](const Entry& e, char32_t c) { return e.code < c; });
  if (it == index_.end() || it->code != code) return std::nullopt;
  return contents_.substr(it->offset, it->digits);
}

// Looks for the line among those that start in [low, high); low is always a line start.
std::optional<std::string> HexFontFile::Bisect(char32_t code) const {
  uint64_t low = 0;
  uint64_t high = size_;
  char text[2 * kMaxLine];
  while (low < high) {
    uint64_t middle = low + (high - low) / 2;
    // The first line that starts at or after middle: read from the byte before it.
    uint64_t from = middle == low ? low : middle - 1;
    ssize_t n = pread(fd_.get(), text, sizeof text, static_cast<off_t>(from));
    if (n <= 0) return std::nullopt;
    size_t at = 0;
    if (middle != low) {
      const char* newline = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(n)));
      if (newline == nullptr) {  // middle lies in the last line
        high = middle;
        continue;
      }
      at = static_cast<size_t>(newline - text) + 1;
    }
    uint64_t start = from + at;
    if (start >= high) {
      high = middle;
      continue;
    }
    const char* lineText = text + at;
    size_t available = static_cast<size_t>(n) - at;
    const char* newline = static_cast<const char*>(std::memchr(lineText, '\n', available));
    size_t length = newline ? static_cast<size_t>(newline - lineText) : available;
    std::optional<Line> line = ParseLine(lineText, length);
    if (!line) return std::nullopt;  // the file changed since it was checked
    if (line->code == code) return std::string(lineText + line->digitsAt, line->digits);
    if (line->code < code) {
      low = start + length + 1;
    } else {
      high = start;
    }
  }
  return std::nullopt;
}

}  // namespace win16::gdi
