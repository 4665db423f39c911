/*
 * Turns argv into options, each tied to a table row, and ordinary words, in one pass from left to
 * right. NamesOf expands the table once into every spelling, with a "no-" twin for each switch,
 * and Match looks each typed name up in that list. The row it finds then decides whether a value
 * is refused, required or filled in. The first word that does not fit stops the pass with a
 * message.
 */
#include "win16/launcher/option_table.h"

#include "win16/crt/whole_number.h"

namespace win16::launcher {
namespace {

constexpr std::string_view kNegation = "no-";
constexpr char kOn[] = "1";
constexpr char kOff[] = "0";

// One way to name a row: its name, or "no-" and the name of a switch.
struct Name {
  std::string text;
  size_t row;
  bool negated;
};

std::vector<Name> NamesOf(const OptionTable& table) {
  std::vector<Name> names;
  for (size_t row = 0; row < table.spellings.size(); ++row) {
    const OptionSpelling& spelling = table.spellings[row];
    names.push_back({spelling.name, row, false});
    if (spelling.value == OptionValue::Switch) {
      names.push_back({std::string(kNegation) + spelling.name, row, true});
    }
  }
  return names;
}

// The name of the word's option: the name in full, else the only one it begins.
bool Match(const std::vector<Name>& names, const std::string& typed, const std::string& spelt,
           const Name** found, std::string* error) {
  std::vector<const Name*> begun;
  // A full match returns even after longer names were collected, so table order does not matter.
  // The "no-" names compete too: with switches solid and sound, "--no-s" is ambiguous and
  // "--no-so" still is, but "--no-sol" is enough.
  for (const Name& name : names) {
    if (name.text == typed) {
      *found = &name;
      return true;
    }
    // An empty name, as in "--=5", would begin every name; skipping it makes the word an unknown
    // option instead of an ambiguous one.
    if (!typed.empty() && name.text.starts_with(typed)) begun.push_back(&name);
  }
  if (begun.size() == 1) {
    *found = begun[0];
    return true;
  }
  if (begun.empty()) {
    *error = "unknown option " + spelt;
    return false;
  }
  std::string candidates;
  for (const Name* name : begun) candidates += (candidates.empty() ? "--" : ", --") + name->text;
  *error = "ambiguous option " + spelt + " (" + candidates + ")";
  return false;
}

bool IsNumber(std::string_view word) {
  long number = 0;
  return crt::ParseWholeNumber(word, &number);
}

}  // namespace

// Appends to given without clearing it; on false it still holds the words split before the bad
// one.
bool SplitOptionWords(const OptionTable& table, int argc, char** argv,
                      const std::function<bool(std::string_view)>& isOrdinary,
                      GivenWords* given, std::string* error) {
  const std::vector<Name> names = NamesOf(table);
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") {
      for (++i; i < argc; ++i) given->others.push_back(argv[i]);
      break;
    }
    // A lone "-" is an ordinary word. The "--" test comes first, so isOrdinary is never asked
    // about it.
    if (word.size() < 2 || word[0] != '-' || isOrdinary(word)) {
      given->others.push_back(word);
      continue;
    }
    const size_t dashes = word[1] == '-' ? 2 : 1;
    const size_t equals = word.find('=');
    const std::string spelt = word.substr(0, equals);
    const std::string typed = spelt.substr(dashes);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? word.substr(equals + 1) : "";

    const Name* name = nullptr;
    Name byLetter;
    // A letter goes before the beginnings of names, so "-s" is not ambiguous when a row has that
    // letter; "--s" goes to Match.
    for (size_t row = 0; row < table.spellings.size() && dashes == 1 && typed.size() == 1; ++row) {
      if (table.spellings[row].letter == typed[0]) {
        byLetter = {typed, row, false};
        name = &byLetter;
      }
    }
    if (name == nullptr && !Match(names, typed, spelt, &name, error)) return false;

    GivenOption option{name->row, value, spelt};
    switch (table.spellings[name->row].value) {
      case OptionValue::None:
        if (hasValue) {
          *error = spelt + " takes no value";
          return false;
        }
        break;
      case OptionValue::Required:
        // "--size=" counts as a value, the empty one. Without "=", the next word is taken whatever
        // it looks like, even "--".
        if (!hasValue) {
          if (i + 1 >= argc) {
            *error = spelt + " needs " + table.arguments[name->row];
            return false;
          }
          option.value = argv[++i];
        }
        break;
      case OptionValue::Switch:
        if (name->negated) {
          if (hasValue) {
            *error = spelt + " takes no value";
            return false;
          }
          option.value = kOff;
        } else if (!hasValue) {
          // "--solid 0" uses up both words, while "--solid file" gives "1" and leaves "file" for
          // the next round.
          bool numberFollows = i + 1 < argc && IsNumber(argv[i + 1]);
          option.value = numberFollows ? argv[++i] : kOn;
        }
        break;
    }
    given->options.push_back(option);
  }
  return true;
}

}  // namespace win16::launcher
