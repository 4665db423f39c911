// A private-profile file held as its bytes. Lines are found by scanning the bytes
// each time, so that a file of any size costs its own size in memory and a change
// touches only the line it concerns (content and line endings of every other line stay).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

class IniDocument {
 public:
  explicit IniDocument(std::string bytes);

  // The trimmed value of the first matching key in the first matching section.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The key names of the first matching section, in file order; nullopt without it.
  std::optional<std::vector<std::string>> Keys(std::string_view section) const;

  // Each returns true when the document changed.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

  const std::string& Bytes() const { return bytes_; }

 private:
  enum class LineKind { Other, Comment, Section, Entry };
  struct Line {
    size_t begin = 0;
    size_t contentEnd = 0;  // before the line ending
    size_t end = 0;         // after the line ending
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // entry value, trimmed
  };
  struct Range {
    Line header;
    size_t end;  // one past the section's last byte
  };

  Line LineAt(size_t begin) const;
  // The first section line that begins at or after from, a line start.
  std::optional<Line> NextSectionLine(size_t from) const;
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<Line> FindEntry(const Range& range, std::string_view key) const;
  // Puts a whole line (ending added) at a line boundary, ending the line before it first
  // if that one has no ending.
  void InsertLine(size_t position, std::string_view content);

  std::string bytes_;
  std::string lineEnding_;  // the file's own style, used for new lines
};

}  // namespace win16
