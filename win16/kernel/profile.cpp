// GetPrivateProfileInt, GetPrivateProfileString, WritePrivateProfileString and the
// run-only overrides that both reads answer first.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "win16/kernel/copy_text.h"
#include "win16/kernel/config.h"
#include "win16/kernel/ini_document.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/profile_cache.h"
#include "win16/kernel/profile_file.h"
#include "win16/winnls/cp932.h"

namespace {

struct ProfileOverride {
  std::string section;
  std::string key;
  std::string value;
};

std::vector<ProfileOverride>& Overrides() {
  static std::vector<ProfileOverride> overrides;
  return overrides;
}

const ProfileOverride* FindOverride(std::string_view section, std::string_view key) {
  for (const ProfileOverride& entry : Overrides()) {
    if (win16::cp932::CompareIgnoringCase(entry.section, section) == 0 &&
        win16::cp932::CompareIgnoringCase(entry.key, key) == 0) {
      return &entry;
    }
  }
  return nullptr;
}

// A file that cannot be read counts as missing for a read.
const win16::IniDocument* ReadDocument(LPCSTR file) {
  auto path = win16::ProfilePath(file);
  return path ? &win16::TheProfileCache().Read(*path) : nullptr;
}

std::optional<std::string> LookUp(LPCSTR section, LPCSTR key, LPCSTR file) {
  if (const ProfileOverride* entry = FindOverride(section, key)) {
    return entry->value;
  }
  auto document = ReadDocument(file);
  if (!document) {
    return std::nullopt;
  }
  return document->Find(section, key);
}

// Optional blanks, an optional sign, decimal digits; arithmetic wraps to 16 bits.
UINT ParseProfileInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = static_cast<UINT>(value * 10u + static_cast<UINT>(text[i] - '0'));
  }
  return negative ? static_cast<UINT>(0u - value) : value;
}

// A value is text: a NUL byte in the file ends it.
short CopyTerminated(std::string_view text, LPSTR buffer, short size) {
  return static_cast<short>(
      win16::CopyTextToBuffer(text.substr(0, text.find('\0')), buffer, static_cast<size_t>(size)));
}

// Each key terminated, the list closed by one more terminator. A list that does not
// fit is cut and still closed by two terminators.
short CopyKeyList(const std::vector<std::string>& keys, LPSTR buffer, short size) {
  std::string list;
  for (const std::string& key : keys) {
    list += key;
    list += '\0';
  }
  size_t limit = static_cast<size_t>(size);
  if (list.size() + 1 <= limit) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<short>(list.size());
  }
  if (limit < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), limit - 2);
  buffer[limit - 2] = '\0';
  buffer[limit - 1] = '\0';
  return static_cast<short>(limit - 2);
}

}  // namespace

namespace win16 {

void SetProfileOverride(const std::string& section, const std::string& key,
                        const std::string& value) {
  for (ProfileOverride& entry : Overrides()) {
    if (cp932::CompareIgnoringCase(entry.section, section) == 0 &&
        cp932::CompareIgnoringCase(entry.key, key) == 0) {
      entry.value = value;
      return;
    }
  }
  Overrides().push_back({section, key, value});
}

}  // namespace win16

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, short defaultValue, LPCSTR file) {
  if (section == nullptr || key == nullptr) {
    return static_cast<UINT>(defaultValue);
  }
  auto value = LookUp(section, key, file);
  return value ? ParseProfileInt(*value) : static_cast<UINT>(defaultValue);
}

short GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                              short size, LPCSTR file) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  std::string_view fallback = defaultValue != nullptr ? defaultValue : "";
  if (section == nullptr) {
    return CopyTerminated(fallback, buffer, size);
  }
  if (key == nullptr) {
    auto document = ReadDocument(file);
    auto keys = document ? document->Keys(section) : std::nullopt;
    return keys ? CopyKeyList(*keys, buffer, size) : CopyTerminated(fallback, buffer, size);
  }
  auto value = LookUp(section, key, file);
  return CopyTerminated(value ? std::string_view(*value) : fallback, buffer, size);
}

// Writes go to the cache; all three of section, key and value null write it back now
// (without a file name: whichever file it holds).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
  auto path = win16::ProfilePath(file);
  if (section == nullptr) {
    if (key != nullptr || value != nullptr) {
      return FALSE;
    }
    return win16::TheProfileCache().FlushAndForget(path) ? TRUE : FALSE;
  }
  if (!path) {
    return FALSE;
  }
  using Kind = win16::ProfileChange::Kind;
  win16::ProfileChange change{key == nullptr     ? Kind::RemoveSection
                              : value == nullptr ? Kind::RemoveKey
                                                 : Kind::Set,
                              section, key != nullptr ? key : "", value != nullptr ? value : ""};
  return win16::TheProfileCache().Change(*path, win16::IsBareFileName(file), change) ? TRUE
                                                                                      : FALSE;
}
