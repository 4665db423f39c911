/*
 * Turns the option table into the usage line and the full help text, so an option added to the
 * table appears in both without a change here. Texts are cut into words and refilled into lines of
 * limited width. The help starts with the usage, adds two paragraphs and then lists the options
 * with their defaults.
 */
#include "diagnostics/scene_tool_help.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/scene_tool_options.h"

namespace {

constexpr size_t kLineWidth = 79;

std::string Spelling(const SceneToolOption& option) {
  std::string spelling = std::string("--") + option.name;
  if (option.argument != nullptr) spelling += std::string(" ") + option.argument;
  return spelling;
}

// "-h, --help" where there is a letter.
std::string EverySpelling(const SceneToolOption& option) {
  if (option.letter == 0) return Spelling(option);
  return std::string("-") + option.letter + ", " + Spelling(option);
}

// Words filled into lines of kLineWidth, every line after the first indented.
std::string Wrap(const std::vector<std::string>& words, const std::string& first,
                 const std::string& indent) {
  std::string text = first;
  // The width is counted from the last line break in first, because the help paragraphs pass a
  // leading newline that must not count as part of the line.
  const size_t lastBreak = first.rfind('\n');
  size_t lineStart = lastBreak == std::string::npos ? 0 : lastBreak + 1;
  bool lineEmpty = true;
  for (const std::string& word : words) {
    // The 1 is the blank before the word: after 70 characters a word of 8 still fits (79), one of
    // 9 moves down. The first word of a line is placed without this test, so a word longer than
    // the line runs over instead of looping or being cut.
    if (!lineEmpty && text.size() - lineStart + 1 + word.size() > kLineWidth) {
      text += "\n";
      lineStart = text.size();
      text += indent;
      lineEmpty = true;
    }
    if (!lineEmpty) text += " ";
    text += word;
    lineEmpty = false;
  }
  return text + "\n";
}

std::vector<std::string> WordsOf(std::string_view text) {
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    // After the last blank find gives npos, which min turns into the end of the text; at then
    // passes the size and the loop ends. Repeated blanks give end == at and add no word.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

}  // namespace

std::string SceneToolUsage() {
  // Each option is one word here, blank included, as in "[--size WxH]", so Wrap cannot part an
  // option from its argument.
  std::vector<std::string> words;
  for (const SceneToolOption& option : SceneToolOptionTable()) {
    // Appended, not "[" + ...: GCC 12's Release build warns falsely (-Wrestrict) on that form.
    std::string word = "[";
    word += Spelling(option);
    word += ']';
    words.push_back(std::move(word));
  }
  const std::string first = std::string("usage: ") + kSceneToolName + " ";
  return Wrap(words, first, std::string(first.size(), ' '));
}

std::string SceneToolHelp() {
  std::string help = SceneToolUsage();
  help += Wrap(WordsOf("Builds the saver's scene from the settings given here (the saver's "
                       "defaults otherwise) and prints the GDI trace of its first frame ticks, "
                       "each drawn exactly as the saver draws it, or the scene tree."),
               "\n", "");
  help += Wrap(WordsOf("Options take one dash or two, and a value as --name VALUE or "
                       "--name=VALUE. A switch (0|1) alone is 1 and as --no-name is 0; its value "
                       "follows after \"=\", or as the next word when that is a number. Words of "
                       "a choice are taken in any case."),
               "\n", "");
  help += "\n";
  // Freshly built options, not the parsed ones, so the help shows defaults whatever else the
  // command line sets.
  const SceneToolOptions defaults;
  for (const SceneToolOption& option : SceneToolOptionTable()) {
    std::string text = option.help;
    if (option.shown != nullptr) text += "; default " + option.shown(defaults);
    help += "  " + EverySpelling(option) + "\n";
    help += Wrap(WordsOf(text), "      ", "      ");
  }
  return help;
}
