// USER's string functions: string resources, code page 932 case rules, comparisons and
// wsprintf with the Win16 format subset.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "win16/kernel/copy_text.h"
#include "win16/kernel/module.h"
#include "win16/user/user.h"
#include "win16/winnls/cp932.h"

namespace {

namespace cp932 = win16::cp932;

// wsprintf never writes more than this, terminator included.
constexpr size_t kFormatLimit = 1024;

const StringResource* FindString(HINSTANCE instance, UINT id) {
  const Win16Module* module = win16::ModuleOf(instance);
  if (module == nullptr) {
    return nullptr;
  }
  for (size_t i = 0; i < module->stringCount; ++i) {
    if (module->strings[i].id == id) {
      return &module->strings[i];
    }
  }
  return nullptr;
}

std::string_view TextOf(LPCSTR text) { return text != nullptr ? text : ""; }

// Changes the case of ASCII letters in place, stepping over both bytes of every
// double-byte character.
template <typename Fold>
void FoldInPlace(LPSTR text, Fold fold) {
  for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p != '\0'; ++p) {
    if (cp932::IsLeadByte(*p)) {
      if (p[1] == '\0') {
        return;
      }
      ++p;
    } else {
      *p = fold(*p);
    }
  }
}

// A pointer below 0x10000 stands for one character in its low byte, as in Win16.
template <typename Fold>
LPSTR FoldText(LPSTR text, Fold fold) {
  uintptr_t value = reinterpret_cast<uintptr_t>(text);
  if (value < 0x10000u) {
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(fold(static_cast<unsigned char>(value))));
  }
  FoldInPlace(text, fold);
  return text;
}

short Sign(int comparison) { return comparison < 0 ? -1 : (comparison > 0 ? 1 : 0); }

// One conversion of a format: %[-][#][0][width][.precision][l]type.
struct Conversion {
  bool leftAlign = false;
  bool alternate = false;
  bool zeroPad = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
  bool isLong = false;
  char type = '\0';
};

size_t ReadNumber(const char*& p) {
  size_t value = 0;
  while (*p >= '0' && *p <= '9') {
    if (value < kFormatLimit) {
      value = value * 10 + static_cast<size_t>(*p - '0');
    }
    ++p;
  }
  return value;
}

Conversion ReadConversion(const char*& p) {
  Conversion c;
  for (;; ++p) {
    if (*p == '-') {
      c.leftAlign = true;
    } else if (*p == '#') {
      c.alternate = true;
    } else if (*p == '0') {
      c.zeroPad = true;
    } else {
      break;
    }
  }
  c.width = ReadNumber(p);
  if (*p == '.') {
    ++p;
    c.hasPrecision = true;
    c.precision = ReadNumber(p);
  }
  if (*p == 'l' || *p == 'L') {
    c.isLong = true;
    ++p;
  }
  c.type = *p;
  if (*p != '\0') {
    ++p;
  }
  return c;
}

// Collects the output up to the limit; what does not fit is dropped.
class BoundedText {
 public:
  void Append(std::string_view text) {
    size_t room = kFormatLimit - 1 - text_.size();
    text_.append(text.substr(0, room));
  }
  void AppendRepeated(char c, size_t count) {
    size_t room = kFormatLimit - 1 - text_.size();
    text_.append(count < room ? count : room, c);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

std::string Digits(uint32_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return text;
}

// Pads the body (sign or prefix, then digits) to the width; zeros go after the prefix.
void AppendPadded(BoundedText& out, const Conversion& c, std::string_view prefix,
                  std::string_view body) {
  size_t length = prefix.size() + body.size();
  size_t pad = c.width > length ? c.width - length : 0;
  if (c.leftAlign) {
    out.Append(prefix);
    out.Append(body);
    out.AppendRepeated(' ', pad);
  } else if (c.zeroPad) {
    out.Append(prefix);
    out.AppendRepeated('0', pad);
    out.Append(body);
  } else {
    out.AppendRepeated(' ', pad);
    out.Append(prefix);
    out.Append(body);
  }
}

void AppendNumber(BoundedText& out, const Conversion& c, va_list& args) {
  // Win16 ints are 16 bits: a plain conversion uses the low word of the int passed.
  int32_t raw = va_arg(args, int32_t);
  bool isSigned = c.type == 'd' || c.type == 'i';
  bool negative = false;
  uint32_t magnitude;
  if (c.isLong) {
    negative = isSigned && raw < 0;
    magnitude = negative ? 0u - static_cast<uint32_t>(raw) : static_cast<uint32_t>(raw);
  } else if (isSigned) {
    int16_t word = static_cast<int16_t>(raw);
    negative = word < 0;
    magnitude = negative ? static_cast<uint32_t>(-static_cast<int32_t>(word))
                         : static_cast<uint32_t>(word);
  } else {
    magnitude = static_cast<uint16_t>(raw);
  }
  bool hex = c.type == 'x' || c.type == 'X';
  std::string digits = Digits(magnitude, hex ? 16 : 10, c.type == 'X');
  if (c.hasPrecision && digits.size() < c.precision) {
    digits.insert(0, c.precision - digits.size(), '0');
  }
  std::string_view prefix = negative ? "-" : "";
  if (hex && c.alternate && magnitude != 0) {
    prefix = c.type == 'X' ? "0X" : "0x";
  }
  AppendPadded(out, c, prefix, digits);
}

void AppendString(BoundedText& out, const Conversion& c, std::string_view text) {
  if (c.hasPrecision && text.size() > c.precision) {
    text = text.substr(0, c.precision);
  }
  Conversion spaces = c;
  spaces.zeroPad = false;
  AppendPadded(out, spaces, "", text);
}

}  // namespace

short LoadString(HINSTANCE instance, UINT id, LPSTR buffer, short size) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  const StringResource* entry = FindString(instance, id);
  std::string_view text = TextOf(entry != nullptr ? entry->text : nullptr);
  return static_cast<short>(win16::CopyTextToBuffer(text, buffer, static_cast<size_t>(size)));
}

LPSTR AnsiUpper(LPSTR text) { return FoldText(text, cp932::ToUpperAscii); }

LPSTR AnsiLower(LPSTR text) { return FoldText(text, cp932::ToLowerAscii); }

short lstrcmpi(LPCSTR a, LPCSTR b) {
  return Sign(cp932::CompareIgnoringCase(TextOf(a), TextOf(b)));
}

short lstrcmp(LPCSTR a, LPCSTR b) { return Sign(TextOf(a).compare(TextOf(b))); }

short lstrlen(LPCSTR text) { return static_cast<short>(TextOf(text).size()); }

LPSTR lstrcpyn(LPSTR destination, LPCSTR source, short size) {
  if (destination == nullptr || size <= 0) return destination;
  short i = 0;
  for (; source != nullptr && i < size - 1 && source[i] != '\0'; ++i) destination[i] = source[i];
  destination[i] = '\0';
  return destination;
}

// Arguments as C++ passes them through "...": %d %i %u %x %X %c take an int (a Win16
// short or UINT promotes to one; only its low 16 bits count), %ld %li %lu %lx %lX take
// a LONG or DWORD (32 bits), %s a LPCSTR. No floating point, as in Win16.
short wsprintf(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr) {
    return 0;
  }
  va_list args;
  va_start(args, format);
  BoundedText out;
  const char* p = format != nullptr ? format : "";
  while (*p != '\0') {
    if (*p != '%') {
      const char* literal = p;
      while (*p != '\0' && *p != '%') {
        ++p;
      }
      out.Append(std::string_view(literal, static_cast<size_t>(p - literal)));
      continue;
    }
    ++p;
    Conversion c = ReadConversion(p);
    switch (c.type) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
        AppendNumber(out, c, args);
        break;
      case 'c': {
        char ch = static_cast<char>(va_arg(args, int));
        AppendString(out, c, std::string_view(&ch, 1));
        break;
      }
      case 's': {
        LPCSTR text = va_arg(args, LPCSTR);
        AppendString(out, c, text != nullptr ? text : "(null)");
        break;
      }
      case '\0':
        break;
      default:  // "%%" and any unknown type give the character itself
        out.Append(std::string_view(&c.type, 1));
        break;
    }
  }
  va_end(args);
  const std::string& text = out.text();
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  return static_cast<short>(text.size());
}
