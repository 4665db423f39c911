// A private-profile file held as its bytes, split into lines that keep every byte
// (content and line ending) so that a change touches only the line it concerns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

class IniDocument {
 public:
  explicit IniDocument(std::string_view bytes);

  // The trimmed value of the first matching key in the first matching section.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The key names of the first matching section, in file order; nullopt without it.
  std::optional<std::vector<std::string>> Keys(std::string_view section) const;

  // Each returns true when the document changed.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);

  std::string Bytes() const;

 private:
  enum class LineKind { Other, Comment, Section, Entry };
  struct Line {
    std::string content;     // without the line ending
    std::string terminator;  // "\r\n", "\n" or "" for a last line without one
    LineKind kind = LineKind::Other;
    std::string name;   // section name or key, trimmed
    std::string value;  // entry value, trimmed
  };
  struct Range {
    size_t header;
    size_t end;  // one past the section's last line
  };

  static Line Parse(std::string content, std::string terminator);
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<size_t> FindEntry(const Range& range, std::string_view key) const;
  void Insert(size_t position, std::string content);

  std::vector<Line> lines_;
  std::string lineEnding_;  // the file's own style, used for new lines
};

}  // namespace win16
