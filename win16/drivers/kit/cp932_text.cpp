#include "win16/drivers/kit/cp932_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "win16/winnls/cp932.h"

namespace win16 {
namespace {

size_t Cp932SequenceLength(unsigned char b) { return cp932::IsLeadByte(b) ? 2 : 1; }

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte, so that
// a malformed sequence is skipped one byte at a time).
size_t Utf8SequenceLength(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

class CharacterConverter {
 public:
  CharacterConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~CharacterConverter() {
    if (Valid()) iconv_close(cd_);
  }
  CharacterConverter(const CharacterConverter&) = delete;
  CharacterConverter& operator=(const CharacterConverter&) = delete;

  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one character; an empty result when the target has no such character.
  std::string One(std::string_view character) {
    char out[8];
    char* in = const_cast<char*>(character.data());
    size_t inLeft = character.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<size_t>(outPtr - out));
  }

 private:
  iconv_t cd_;
};

// Converts character by character, so that one bad character costs only itself.
std::string ConvertEach(std::string_view text, const char* to, const char* from,
                        size_t (*sequenceLength)(unsigned char), std::string_view missing) {
  CharacterConverter converter(to, from);
  std::string result;
  if (!converter.Valid()) return result;
  size_t i = 0;
  while (i < text.size()) {
    size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
    if (i + length > text.size()) break;
    std::string converted = converter.One(text.substr(i, length));
    result += converted.empty() ? missing : converted;
    i += length;
  }
  return result;
}

}  // namespace

std::string Cp932FromUtf8(std::string_view utf8) {
  return ConvertEach(utf8, "CP932", "UTF-8", Utf8SequenceLength, "");
}

std::string Utf8FromCp932(std::string_view cp932) {
  return ConvertEach(cp932, "UTF-8", "CP932", Cp932SequenceLength, "?");
}

}  // namespace win16
