/*
 * Reads a text of timed input events into a Script, all or nothing. LoadScript reads the file up
 * to a size limit and passes it to ParseScript, which goes line by line, skips blank lines and #
 * comments, and has ParseLine split the rest into words and check the arguments. An error gains
 * its context on the way out: ParseLine gives the cause, ParseScript puts the line number before
 * it and LoadScript the path. The caller's script changes only on success.
 */
#include "win16/display/headless/script.h"

#include <fstream>

#include "win16/crt/whole_number.h"
#include "win16/types.h"
#include "win16/winnls/cp932_convert.h"

namespace win16::headless {
namespace {

struct NamedKey {
  std::string_view name;
  uint16_t vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"ESCAPE", VK_ESCAPE}, {"RETURN", VK_RETURN}, {"TAB", VK_TAB},     {"SPACE", VK_SPACE},
    {"BACK", VK_BACK},     {"DELETE", VK_DELETE}, {"LEFT", VK_LEFT},   {"RIGHT", VK_RIGHT},
    {"UP", VK_UP},         {"DOWN", VK_DOWN},     {"HOME", VK_HOME},   {"END", VK_END},
};

struct Modifier {
  std::string_view prefix;
  // A pointer to member, so that ParseKey can set the right flag from the table without a case for
  // each modifier.
  bool ScriptLine::*flag;
};

constexpr Modifier kModifiers[] = {
    {"SHIFT+", &ScriptLine::shift}, {"CTRL+", &ScriptLine::ctrl}, {"ALT+", &ScriptLine::alt}};

struct NamedButton {
  std::string_view name;
  MouseButton button;
};

constexpr NamedButton kButtons[] = {
    {"left", MouseButton::Left}, {"right", MouseButton::Right}, {"middle", MouseButton::Middle}};

struct NamedVerb {
  std::string_view name;
  ScriptVerb verb;
};

constexpr NamedVerb kVerbs[] = {{"key", ScriptVerb::Key},
                                {"type", ScriptVerb::Type},
                                {"move", ScriptVerb::Move},
                                {"click", ScriptVerb::Click},
                                {"snapshot", ScriptVerb::Snapshot}};

// Changes ASCII letters only and leaves other bytes alone, whatever the locale.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The words are views into text, not copies: text has to outlive them, and ParseLine works out a
// position in the line from them.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    // Blanks at the end of the text leave an empty stretch, which is not a word.
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool ParseKey(std::string_view word, ScriptLine* line, std::string* why) {
  std::string name = Upper(word);
  std::string_view rest = name;
  bool matched = true;
  // Passes repeat until one strips nothing, so the prefixes may come in any order. For
  // "ctrl+shift+a" the first pass takes CTRL+, the second SHIFT+, the third nothing, and "A" is
  // left.
  while (matched) {
    matched = false;
    for (const Modifier& m : kModifiers) {
      if (rest.substr(0, m.prefix.size()) == m.prefix) {
        line->*(m.flag) = true;
        rest.remove_prefix(m.prefix.size());
        matched = true;
      }
    }
  }
  // A word of modifiers alone, such as "shift+", leaves an empty name, which gives 0 and so an
  // unknown key.
  line->vk = VirtualKeyOfName(rest);
  if (line->vk == 0) *why = "unknown key \"" + std::string(word) + "\"";
  return line->vk != 0;
}

// Reads words 2 and 3 unchecked; the caller has to make sure there are at least four.
bool ParsePoint(const std::vector<std::string_view>& words, ScriptLine* line, std::string* why) {
  if (!crt::ParseWholeNumber(words[2], &line->x) || !crt::ParseWholeNumber(words[3], &line->y)) {
    *why = "X and Y must be numbers";
    return false;
  }
  return true;
}

// Splits "MS verb arguments" and checks the arguments of the verb.
bool ParseLine(std::string_view text, ScriptLine* line, std::string* why) {
  std::vector<std::string_view> words = Words(text);
  if (words.size() < 2) {
    *why = "expected \"MS verb ...\"";
    return false;
  }
  if (!crt::ParseWholeNumber(words[0], &line->timeMs)) {
    *why = "the time \"" + std::string(words[0]) + "\" is not a number of milliseconds";
    return false;
  }
  const NamedVerb* verb = nullptr;
  for (const NamedVerb& v : kVerbs) {
    // An exact match: verbs and buttons are accepted in lower case only, key names in either case.
    if (v.name == words[1]) verb = &v;
  }
  if (verb == nullptr) {
    *why = "unknown event \"" + std::string(words[1]) + "\"";
    return false;
  }
  line->verb = verb->verb;
  switch (line->verb) {
    case ScriptVerb::Key:
      if (words.size() != 3) {
        *why = "key takes one key name";
        return false;
      }
      return ParseKey(words[2], line, why);
    case ScriptVerb::Type: {
      // The rest of the line after one blank, blanks inside kept.
      size_t start = static_cast<size_t>(words[1].data() + words[1].size() - text.data());
      // In "0 type  a b", with two blanks after the verb, start is 6 and the rest "  a b"; one
      // blank goes and " a b" is typed. A line that ends at the verb gives an empty text and is
      // accepted.
      std::string_view rest = text.substr(start);
      if (!rest.empty()) rest.remove_prefix(1);
      bool complete = false;
      // Converted here, so that bad text is reported with its line before the run starts, and
      // TypeText can work on code page 932 bytes.
      line->text = winnls::Utf8ToCp932(rest, &complete);
      if (!complete) {
        *why = "the text is not UTF-8 that code page 932 can hold";
        return false;
      }
      return true;
    }
    case ScriptVerb::Move:
      if (words.size() != 4) {
        *why = "move takes X and Y";
        return false;
      }
      return ParsePoint(words, line, why);
    case ScriptVerb::Click: {
      if (words.size() != 4 && words.size() != 5) {
        *why = "click takes X, Y and optionally left, right or middle";
        return false;
      }
      if (!ParsePoint(words, line, why)) return false;
      // Without a fifth word the button keeps the default of ScriptLine.
      if (words.size() == 4) return true;
      for (const NamedButton& b : kButtons) {
        if (b.name == words[4]) {
          line->button = b.button;
          return true;
        }
      }
      *why = "unknown button \"" + std::string(words[4]) + "\"";
      return false;
    }
    case ScriptVerb::Snapshot:
      if (words.size() != 3) {
        *why = "snapshot takes one file name";
        return false;
      }
      // One word, so a file name with blanks is refused by the count above.
      line->text = std::string(words[2]);
      return true;
  }
  return false;
}

}  // namespace

uint16_t VirtualKeyOfName(std::string_view name) {
  std::string upper = Upper(name);
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == upper) return key.vk;
  }
  // The virtual key codes of letters and digits equal their ASCII values in upper case.
  if (upper.size() == 1 && ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9'))) {
    return static_cast<uint16_t>(upper[0]);
  }
  int number = 0;
  // At least two characters, so a plain "F" stays the letter, taken above. "F5" gives VK_F1 + 4;
  // "F13" is out of range and falls through to 0.
  if (upper.size() >= 2 && upper[0] == 'F' && crt::ParseWholeNumber(std::string_view(upper).substr(1), &number) &&
      number >= 1 && number <= 12) {
    return static_cast<uint16_t>(VK_F1 + number - 1);
  }
  return 0;
}

bool ParseScript(std::string_view text, Script* script, std::string* error) {
  Script parsed;
  int lineNumber = 0;
  uint32_t lastTime = 0;
  size_t position = 0;
  // The last line needs no newline: its end is the text's size, and position then moves one past
  // that and ends the loop. A text that does end in a newline gets one more, empty line, which is
  // skipped. An empty text is a valid script without events.
  while (position <= text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string_view::npos) end = text.size();
    std::string_view lineText = text.substr(position, end - position);
    position = end + 1;
    ++lineNumber;
    // Accepts files with CR LF line ends; otherwise the CR would stick to the last word.
    if (!lineText.empty() && lineText.back() == '\r') lineText.remove_suffix(1);
    size_t first = lineText.find_first_not_of(" \t");
    if (first == std::string_view::npos || lineText[first] == '#') continue;
    // A new object for each line, so modifiers and text do not carry over from the one before.
    ScriptLine line;
    line.lineNumber = lineNumber;
    std::string why;
    if (!ParseLine(lineText.substr(first), &line, &why)) {
      *error = std::to_string(lineNumber) + ": " + why;
      return false;
    }
    // Equal times are allowed and keep their order in the file. HeadlessDisplay looks only at the
    // next line, so a later line with an earlier time would come too late.
    if (line.timeMs < lastTime) {
      *error = std::to_string(lineNumber) + ": the time goes back (" + std::to_string(line.timeMs) +
               " after " + std::to_string(lastTime) + ")";
      return false;
    }
    lastTime = line.timeMs;
    parsed.lines.push_back(std::move(line));
  }
  *script = std::move(parsed);
  return true;
}

bool LoadScript(const std::string& path, Script* script, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = "cannot read the script " + path;
    return false;
  }
  // One byte past the limit tells a script that is too long, also one without an end.
  std::string contents(kScriptSizeLimit + 1, '\0');
  file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  // Reaching the end before the buffer is full is the normal case and sets eofbit and failbit, not
  // badbit; gcount then gives the real length.
  if (file.bad()) {
    *error = "cannot read the script " + path;
    return false;
  }
  contents.resize(static_cast<size_t>(file.gcount()));
  // A script of exactly the limit still passes.
  if (contents.size() > kScriptSizeLimit) {
    *error = "the script " + path + " is longer than " + std::to_string(kScriptSizeLimit >> 20) +
             " MiB";
    return false;
  }
  std::string why;
  if (!ParseScript(contents, script, &why)) {
    *error = "script " + path + " line " + why;
    return false;
  }
  return true;
}

}  // namespace win16::headless
