/*
 * Holds a profile as a list of lines and edits it in place, so that lines an edit does not concern
 * keep their bytes. The constructor splits the text and Parse classifies each line, keeping its
 * raw content and terminator beside the trimmed name and value. Lookups first find a section's
 * range of line indexes, then an entry within it, and the first match wins in both. Those indexes
 * hold only until a line is inserted or erased. Bytes joins contents and terminators again.
 */
#include "win16/kernel/ini_document.h"

#include "win16/winnls/cp932.h"

namespace win16 {

namespace {

// A new file gets the line ending of the platform it comes from.
constexpr std::string_view kDefaultLineEnding = "\r\n";
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into text, which must outlive it. Text of blanks alone gives an empty view.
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

}  // namespace

IniDocument::IniDocument(std::string_view bytes) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t newline = bytes.find('\n', start);
    std::string_view content;
    std::string_view terminator;
    // A last line without a newline keeps an empty terminator, so Bytes does not add one. A text
    // that ends in a newline gets no extra empty line.
    if (newline == std::string_view::npos) {
      content = bytes.substr(start);
      start = bytes.size();
    } else {
      content = bytes.substr(start, newline - start);
      terminator = "\n";
      if (!content.empty() && content.back() == '\r') {
        content.remove_suffix(1);
        terminator = "\r\n";
      }
      start = newline + 1;
    }
    // The first terminator found sets the ending for inserted lines: after "a\nb\r\n" they get
    // "\n".
    if (lineEnding_.empty() && !terminator.empty()) {
      lineEnding_ = terminator;
    }
    lines_.push_back(Parse(std::string(content), std::string(terminator)));
  }
  if (lineEnding_.empty()) {
    lineEnding_ = kDefaultLineEnding;
  }
}

IniDocument::Line IniDocument::Parse(std::string content, std::string terminator) {
  Line line;
  std::string_view text = Trim(content);
  if (!text.empty() && text.front() == '[') {
    text.remove_prefix(1);
    line.kind = LineKind::Section;
    // A missing ']' is tolerated: find returns npos and substr takes the rest, so "[Fonts" names
    // the section Fonts.
    line.name = Trim(text.substr(0, text.find(']')));
  } else if (!text.empty() && text.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (!text.empty()) {
    // The first '=' splits the line: "a=b=c" has the name a and the value "b=c". A line without
    // one is kept for its content only.
    size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
      line.kind = LineKind::Entry;
      line.name = Trim(text.substr(0, equals));
      line.value = Trim(text.substr(equals + 1));
    }
  }
  // Moved last, because text is a view into content and name and value are taken from it above.
  line.content = std::move(content);
  line.terminator = std::move(terminator);
  return line;
}

// The range runs from the header's index to the next section header or the end of the list, that
// end excluded. A second section of the same name is not reached.
std::optional<IniDocument::Range> IniDocument::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section)) {
      size_t end = i + 1;
      while (end < lines_.size() && lines_[end].kind != LineKind::Section) {
        ++end;
      }
      return Range{i, end};
    }
  }
  return std::nullopt;
}

std::optional<size_t> IniDocument::FindEntry(const Range& range, std::string_view key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    if (lines_[i].kind == LineKind::Entry && SameName(lines_[i].name, key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section,
                                             std::string_view key) const {
  auto range = FindSection(section);
  if (!range) {
    return std::nullopt;
  }
  auto entry = FindEntry(*range, key);
  if (!entry) {
    return std::nullopt;
  }
  return lines_[*entry].value;
}

// A missing section gives nullopt, one without entries an empty list. A repeated key is listed
// each time.
std::optional<std::vector<std::string>> IniDocument::Keys(std::string_view section) const {
  auto range = FindSection(section);
  if (!range) {
    return std::nullopt;
  }
  std::vector<std::string> keys;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (lines_[i].kind == LineKind::Entry) {
      keys.push_back(lines_[i].name);
    }
  }
  return keys;
}

void IniDocument::Insert(size_t position, std::string content) {
  // An unterminated line must be closed first, or the new text would run on from it: "a=1" and
  // "b=2" would become "a=1b=2".
  if (position > 0 && lines_[position - 1].terminator.empty()) {
    lines_[position - 1].terminator = lineEnding_;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(position),
                Parse(std::move(content), lineEnding_));
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  auto range = FindSection(section);
  if (!range) {
    // A blank line sets the new section apart, unless the document is empty or already ends in
    // one.
    if (!lines_.empty() && !Trim(lines_.back().content).empty()) {
      Insert(lines_.size(), "");
    }
    std::string header = "[";
    header.append(section).append("]");
    Insert(lines_.size(), std::move(header));
    Insert(lines_.size(), std::string(key) + "=" + std::string(value));
    return true;
  }
  if (auto entry = FindEntry(*range, key)) {
    Line& line = lines_[*entry];
    // The result tells the caller whether the document changed.
    if (line.value == value) {
      return false;  // the line keeps its bytes, blanks around '=' included
    }
    // The key keeps its spelling in the file; only the value changes.
    line = Parse(line.name + "=" + std::string(value), line.terminator);
    return true;
  }
  size_t after = range->header;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    if (lines_[i].kind == LineKind::Entry) {
      after = i;
    }
  }
  Insert(after + 1, std::string(key) + "=" + std::string(value));
  return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
  auto range = FindSection(section);
  if (!range) {
    return false;
  }
  auto entry = FindEntry(*range, key);
  if (!entry) {
    return false;
  }
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*entry));
  return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
  auto range = FindSection(section);
  if (!range) {
    return false;
  }
  // Comments right above the next section speak of that section: they stay.
  size_t end = range->end;
  while (end > range->header + 1 && lines_[end - 1].kind == LineKind::Comment) {
    --end;
  }
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
  return true;
}

std::string IniDocument::Bytes() const {
  std::string bytes;
  for (const Line& line : lines_) {
    bytes += line.content;
    bytes += line.terminator;
  }
  return bytes;
}

}  // namespace win16
