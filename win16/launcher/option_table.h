// How a command line is read against a table of options, for every program here: the
// launcher and the tools spell their options the same way.
//
//  - An option takes one dash or two: -size, --size. A unique beginning of its name is
//    the option (--fra for --frames); a name in full wins over longer ones (--window).
//  - A value follows as the next word or after "=": --size 800x600, --size=800x600.
//  - A switch (0 or 1) stands alone for 1 and as --no-NAME for 0; its value may also
//    follow after "=", or as the next word when that word is a number, so that
//    "--solid 1" is never read as "--solid" and a word "1" of the command line.
//  - "--" ends the options: every word after it is an ordinary word.
// The parser only splits the words; what a value means is the table owner's to decide.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win16::launcher {

enum class OptionValue {
  None,      // a flag: --tree
  Required,  // --size WxH
  Switch,    // --solid, --no-solid, --solid=0
};

struct OptionSpelling {
  const char* name;
  char letter;  // a one-letter spelling with one dash (-h); 0 for none
  OptionValue value;
};

// One option of the words, in the order given.
struct GivenOption {
  size_t row;         // in the table
  std::string value;  // "" for a flag; "1" or "0" for a switch given without a value
  std::string spelt;  // the word as typed, without "=VALUE": for messages
};

struct GivenWords {
  std::vector<GivenOption> options;
  std::vector<std::string> others;  // the words that are not options, in order
};

// argument names a value in messages ("--frames needs N"), indexed like table.
struct OptionTable {
  std::vector<OptionSpelling> spellings;
  std::vector<const char*> arguments;
};

// Words for which isOrdinary is true are never options (a program's "-s").
// False with a one-line message: an unknown or ambiguous option, a value missing, or a
// value given to a flag.
bool SplitOptionWords(const OptionTable& table, int argc, char** argv,
                      const std::function<bool(std::string_view)>& isOrdinary,
                      GivenWords* given, std::string* error);

}  // namespace win16::launcher
