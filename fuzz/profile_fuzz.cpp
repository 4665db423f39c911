// The private-profile functions on any file and any names. Input: section NUL key NUL
// value NUL file bytes; the first byte of the section picks the operation. A write
// must change only the line of its key (or insert whole lines, or remove them), and
// what was written must read back, from the cache and from the disk.
// Run: scripts/fuzz SECONDS profile_fuzz
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/winnls/cp932.h"

namespace {

constexpr char kFile[] = "control.ini";
constexpr size_t kValueLimit = 1000;
constexpr short kBufferSize = 2048;

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/dev/shm/profile-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) std::abort();
    win16::SetWindowsDirectory(made);
    return std::string(made);
  }();
  return folder;
}

std::string Path() { return Folder() + "/" + kFile; }

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r";
  return !text.empty() && kBlanks.find(text.front()) == std::string_view::npos &&
         kBlanks.find(text.back()) == std::string_view::npos;
}

// One line of text whose double-byte characters are whole.
bool OneLineOfWholeCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return false;
    if (win16::cp932::IsLeadByte(static_cast<unsigned char>(text[i]))) {
      if (++i == text.size() || text[i] == '\n') return false;
    }
  }
  return true;
}

// A name without the characters that end it: ']' outside double-byte characters.
bool NameWithoutClosingBracket(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (win16::cp932::IsLeadByte(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == ']') {
      return false;
    }
  }
  return true;
}

// Names and values a profile file can hold as they are.
bool ReadsBack(std::string_view section, std::string_view key, std::string_view value) {
  return Trimmed(section) && OneLineOfWholeCharacters(section) &&
         NameWithoutClosingBracket(section) && Trimmed(key) && OneLineOfWholeCharacters(key) &&
         key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';' &&
         (value.empty() || (Trimmed(value) && value.find('\n') == std::string_view::npos)) &&
         value.size() < kValueLimit;
}

// What a write changed: the bytes between the common start and the common end.
struct Difference {
  std::string_view before;
  std::string_view after;
};

Difference DifferenceOf(std::string_view before, std::string_view after) {
  size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  size_t end = 0;
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end]) {
    ++end;
  }
  return {before.substr(start, before.size() - start - end),
          after.substr(start, after.size() - start - end)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t first = input.find('\0');
  size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
  size_t third = second == std::string_view::npos ? second : input.find('\0', second + 1);
  if (third == std::string_view::npos || first == 0) return 0;
  const std::string section(input.substr(1, first - 1));
  const std::string key(input.substr(first + 1, second - first - 1));
  const std::string value(input.substr(second + 1, third - second - 1));
  const std::string_view before = input.substr(third + 1);
  const int operation = static_cast<unsigned char>(input[0]) % 3;

  WriteAll(Path(), before);
  Check(WritePrivateProfileString(nullptr, nullptr, nullptr, kFile) == TRUE);
  const char* keyArgument = operation == 2 ? nullptr : key.c_str();
  const char* valueArgument = operation == 0 ? value.c_str() : nullptr;
  Check(WritePrivateProfileString(section.c_str(), keyArgument, valueArgument, kFile) == TRUE);

  const bool readsBack = operation == 0 && ReadsBack(section, key, value);
  char buffer[kBufferSize];
  if (readsBack) {
    GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", buffer, kBufferSize, kFile);
    Check(value == buffer);
  }
  Check(WritePrivateProfileString(nullptr, nullptr, nullptr, kFile) == TRUE);
  const std::string after = ReadAll(Path());
  if (readsBack) {
    GetPrivateProfileString(section.c_str(), key.c_str(), "\x01", buffer, kBufferSize, kFile);
    Check(value == buffer);
  }

  // A name or value with a line break in it is written as it is, as Windows writes it,
  // and makes lines of its own: the line check is for the rest.
  const bool oneLine = (section + key + value).find('\n') == std::string::npos;
  Difference change = DifferenceOf(before, after);
  if (operation == 0 && oneLine) {
    // Within one line's content, or whole new lines.
    Check(change.before.find('\n') == std::string_view::npos);
    Check(change.before.empty() || change.after.find('\n') == std::string_view::npos);
  } else if (operation != 0) {
    Check(change.after.empty());  // removal only
    if (operation == 1) {
      size_t newline = change.before.find('\n');
      Check(newline == std::string_view::npos ||
            change.before.find('\n', newline + 1) == std::string_view::npos);
    }
  }
  return 0;
}
