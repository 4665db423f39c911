// A growable text for short diagnostics. It owns its buffer; handing a text out by
// value moves the buffer to the receiver.
#pragma once

#include <cstdint>

class CText {
 public:
  static constexpr int kScratchSize = 202;  // a formatted value is cut to 201 characters

  CText() = default;
  CText(CText&& other) noexcept;
  CText& operator=(CText&& other) noexcept;
  CText(const CText&) = delete;
  CText& operator=(const CText&) = delete;
  ~CText();

  // Makes room for n more characters: grows to exactly length + n + 1 bytes.
  void Reserve(int16_t n);
  const char* Buffer() const { return buffer; }
  int16_t Length() const { return length; }
  int16_t Capacity() const { return capacity; }

  // Appends the string; returns the new length.
  int16_t Append(const char* string);

  // Formatted appends; each returns the text so that appends chain.
  CText& Append(int16_t value);         // "% 5d"
  CText& AppendDecimal(int16_t value);  // "%d"
  CText& Append(uint16_t value);        // "% 4x"
  CText& Append(int32_t value);         // "% 8ld"
  CText& Append(uint32_t value);        // hexadecimal, space flag, width 7
  CText& Append(const void* pointer);   // "%p"
  CText& AppendString(const char* string);  // "%s"
  CText& Append(char character);        // "%c"
  CText& Append(float value);           // "% 5.3f"
  CText& Append(double value);          // "%#5.3f"

 private:
  template <typename Value>
  CText& AppendFormatted(const char* format, Value value);

  char* buffer = nullptr;
  int16_t length = 0;
  int16_t capacity = 0;
};
