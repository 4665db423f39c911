#include "win16/kernel/ini_document.h"

#include <cstring>

#include "win16/winnls/cp932.h"

namespace win16 {

namespace {

// A new file gets the line ending of the platform it comes from.
constexpr std::string_view kDefaultLineEnding = "\r\n";
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return cp932::CompareIgnoringCase(a, b) == 0;
}

// Where a section name ends: at the first ']' that is a character of its own, not the
// second half of a double-byte character (many kanji end in 0x5D).
size_t SectionNameEnd(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (cp932::IsLeadByte(static_cast<unsigned char>(text[i]))) {
      ++i;
    } else if (text[i] == ']') {
      return i;
    }
  }
  return text.size();
}

}  // namespace

IniDocument::IniDocument(std::string bytes) : bytes_(std::move(bytes)) {
  size_t newline = bytes_.find('\n');
  if (newline == std::string::npos) {
    lineEnding_ = kDefaultLineEnding;
  } else {
    lineEnding_ = newline > 0 && bytes_[newline - 1] == '\r' ? "\r\n" : "\n";
  }
}

IniDocument::Line IniDocument::LineAt(size_t begin) const {
  Line line;
  line.begin = begin;
  const char* start = bytes_.data() + begin;
  const void* newline = std::memchr(start, '\n', bytes_.size() - begin);
  if (newline == nullptr) {
    line.contentEnd = line.end = bytes_.size();
  } else {
    line.end = static_cast<size_t>(static_cast<const char*>(newline) - bytes_.data()) + 1;
    line.contentEnd = line.end - 1;
    if (line.contentEnd > begin && bytes_[line.contentEnd - 1] == '\r') {
      --line.contentEnd;
    }
  }
  std::string_view text = Trim(std::string_view(start, line.contentEnd - begin));
  if (text.empty()) {
    return line;
  }
  if (text.front() == '[') {
    text.remove_prefix(1);
    line.kind = LineKind::Section;
    line.name = Trim(text.substr(0, SectionNameEnd(text)));
  } else if (text.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (size_t equals = text.find('='); equals != std::string_view::npos) {
    line.kind = LineKind::Entry;
    line.name = Trim(text.substr(0, equals));
    line.value = Trim(text.substr(equals + 1));
  }
  return line;
}

std::optional<IniDocument::Line> IniDocument::NextSectionLine(size_t from) const {
  const char* data = bytes_.data();
  for (size_t at = from; at < bytes_.size();) {
    const void* found = std::memchr(data + at, '[', bytes_.size() - at);
    if (found == nullptr) {
      return std::nullopt;
    }
    size_t bracket = static_cast<size_t>(static_cast<const char*>(found) - data);
    size_t lineStart = bracket;
    while (lineStart > 0 && kBlanks.find(data[lineStart - 1]) != std::string_view::npos) {
      --lineStart;
    }
    if (lineStart == 0 || data[lineStart - 1] == '\n') {
      return LineAt(lineStart);
    }
    at = bracket + 1;  // a '[' inside a line: a value, or the second byte of a character
  }
  return std::nullopt;
}

// Only the lines that start with '[' are looked at on the way, so that a large file
// costs little more than a search of its bytes.
std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view section) const {
  for (auto line = NextSectionLine(0); line; line = NextSectionLine(line->end)) {
    if (SameName(line->name, section)) {
      auto next = NextSectionLine(line->end);
      return Range{*line, next ? next->begin : bytes_.size()};
    }
  }
  return std::nullopt;
}

std::optional<IniDocument::Line> IniDocument::FindEntry(const Range& range,
                                                        std::string_view key) const {
  for (size_t at = range.header.end; at < range.end;) {
    Line line = LineAt(at);
    if (line.kind == LineKind::Entry && SameName(line.name, key)) {
      return line;
    }
    at = line.end;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section,
                                             std::string_view key) const {
  auto range = FindSection(section);
  auto entry = range ? FindEntry(*range, key) : std::nullopt;
  if (!entry) {
    return std::nullopt;
  }
  return std::string(entry->value);
}

std::optional<std::vector<std::string>> IniDocument::Keys(std::string_view section) const {
  auto range = FindSection(section);
  if (!range) {
    return std::nullopt;
  }
  std::vector<std::string> keys;
  for (size_t at = range->header.end; at < range->end;) {
    Line line = LineAt(at);
    if (line.kind == LineKind::Entry) {
      keys.emplace_back(line.name);
    }
    at = line.end;
  }
  return keys;
}

void IniDocument::InsertLine(size_t position, std::string_view content) {
  std::string text;
  if (position > 0 && bytes_[position - 1] != '\n') {
    text = lineEnding_;
  }
  text.append(content);
  text.append(lineEnding_);
  bytes_.insert(position, text);
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + "=" + std::string(value);
  auto range = FindSection(section);
  if (!range) {
    // A blank line before the new section, unless the file ends in one already.
    if (!bytes_.empty()) {
      // The last line starts after the newline before the final byte.
      Line last = LineAt(bytes_.rfind('\n', bytes_.size() - 2) + 1);
      if (!Trim(std::string_view(bytes_).substr(last.begin, last.contentEnd - last.begin)).empty()) {
        InsertLine(bytes_.size(), "");
      }
    }
    std::string header(1, '[');  // built up: GCC 12 warns wrongly on "[" + std::string
    header.append(section).push_back(']');
    InsertLine(bytes_.size(), header);
    InsertLine(bytes_.size(), entry);
    return true;
  }
  if (auto line = FindEntry(*range, key)) {
    if (line->value == value) {
      return false;  // the line keeps its bytes, blanks around '=' included
    }
    // The key keeps its spelling in the file; only the value changes.
    std::string content = std::string(line->name) + "=" + std::string(value);
    bytes_.replace(line->begin, line->contentEnd - line->begin, content);
    return true;
  }
  size_t after = range->header.end;
  for (size_t at = range->header.end; at < range->end;) {
    Line line = LineAt(at);
    at = line.end;
    if (line.kind == LineKind::Entry) {
      after = at;
    }
  }
  InsertLine(after, entry);
  return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  auto range = FindSection(section);
  auto line = range ? FindEntry(*range, key) : std::nullopt;
  if (!line) {
    return false;
  }
  bytes_.erase(line->begin, line->end - line->begin);
  return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
  auto range = FindSection(section);
  if (!range) {
    return false;
  }
  // Comments right above the next section speak of that section: they stay.
  size_t end = range->header.end;
  for (size_t at = range->header.end; at < range->end;) {
    Line line = LineAt(at);
    at = line.end;
    if (line.kind != LineKind::Comment) {
      end = at;
    }
  }
  bytes_.erase(range->header.begin, end - range->header.begin);
  return true;
}

}  // namespace win16
