/*
 * Implements a text that grows as values are appended to it. The numeric and character appends
 * format into a scratch array and pass the result to the string append, which reserves room and
 * copies. Length and capacity are 16-bit values, so a text that would outgrow them ends the
 * program in the same way as a failed allocation.
 */
#include "diagnostics/text.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "win16/kernel/kernel.h"

namespace {

constexpr char kAllocationFailure[] = "FAIL: alocation error";
constexpr int kLargestCapacity = INT16_MAX;

// Formats as data: some carry flags that a compiler's format check would question.
constexpr const char* kShortFormat = "% 5d";
constexpr const char* kPlainShortFormat = "%d";
constexpr const char* kUnsignedShortFormat = "% 4x";
constexpr const char* kLongFormat = "% 8ld";
constexpr const char* kUnsignedLongFormat = "% 7lx";
constexpr const char* kPointerFormat = "%p";
constexpr const char* kStringFormat = "%s";
constexpr const char* kCharacterFormat = "%c";
constexpr const char* kFloatFormat = "% 5.3f";
constexpr const char* kDoubleFormat = "%#5.3f";

}  // namespace

// The source is left as an empty text without a buffer, so its destructor frees nothing and it can
// be appended to again.
CText::CText(CText&& other) noexcept
    : buffer(std::exchange(other.buffer, nullptr)),
      length(std::exchange(other.length, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

CText& CText::operator=(CText&& other) noexcept {
  // Without this test a move onto itself would free the buffer and then keep pointing at it.
  if (this != &other) {
    delete[] buffer;
    buffer = std::exchange(other.buffer, nullptr);
    length = std::exchange(other.length, 0);
    capacity = std::exchange(other.capacity, 0);
  }
  return *this;
}

CText::~CText() { delete[] buffer; }

void CText::Reserve(int16_t n) {
  // Strictly less, because the terminator needs a byte too: with length 5 and capacity 8, two more
  // characters fit and three do not. A text without a buffer goes on even for n = 0, so that an
  // empty append still yields a terminated string.
  if (length + n < capacity && buffer) return;
  // A capacity beyond 16 bits cannot be recorded: as good as no memory.
  const int newCapacity = length + n + 1;
  if (n < 0 || newCapacity > kLargestCapacity) FatalAppExit(0, kAllocationFailure);
  char* grown = new (std::nothrow) char[newCapacity];
  if (!grown) FatalAppExit(0, kAllocationFailure);
  if (buffer) {
    // The extra byte carries the terminator along, which keeps the text valid before anything is
    // appended.
    std::memcpy(grown, buffer, static_cast<size_t>(length) + 1);
  } else {
    grown[0] = '\0';
  }
  delete[] buffer;
  buffer = grown;
  capacity = static_cast<int16_t>(newCapacity);
}

int16_t CText::Append(const char* string) {
  const size_t added = std::strlen(string);
  // Must come before the cast to 16 bits, which could turn a huge length into a small or negative
  // one. The string must not lie in this text's own buffer, since Reserve may free that before the
  // copy.
  if (added > static_cast<size_t>(kLargestCapacity)) FatalAppExit(0, kAllocationFailure);
  Reserve(static_cast<int16_t>(added));
  std::memcpy(buffer + length, string, added + 1);
  length = static_cast<int16_t>(std::strlen(buffer));
  return length;
}

template <typename Value>
CText& CText::AppendFormatted(const char* format, Value value) {
  char scratch[kScratchSize];
  std::snprintf(scratch, sizeof scratch, format, value);
  Append(scratch);
  return *this;
}

CText& CText::Append(int16_t value) { return AppendFormatted(kShortFormat, int{value}); }

CText& CText::AppendDecimal(int16_t value) {
  return AppendFormatted(kPlainShortFormat, int{value});
}

CText& CText::Append(uint16_t value) {
  return AppendFormatted(kUnsignedShortFormat, unsigned{value});
}

// Widened to long to match the l in the format, as int32_t need not be a long.
CText& CText::Append(int32_t value) { return AppendFormatted(kLongFormat, long{value}); }

CText& CText::Append(uint32_t value) {
  return AppendFormatted(kUnsignedLongFormat, static_cast<unsigned long>(value));
}

CText& CText::Append(const void* pointer) { return AppendFormatted(kPointerFormat, pointer); }

// Goes through the scratch array, so a long string is cut here, while Append with the same string
// takes it whole.
CText& CText::AppendString(const char* string) { return AppendFormatted(kStringFormat, string); }

CText& CText::Append(char character) { return AppendFormatted(kCharacterFormat, int{character}); }

CText& CText::Append(float value) {
  return AppendFormatted(kFloatFormat, static_cast<double>(value));
}

CText& CText::Append(double value) { return AppendFormatted(kDoubleFormat, value); }
