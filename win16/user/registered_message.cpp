// RegisterWindowMessage: numbers from 0xC000, one per name, names ignoring the case
// of ASCII letters (code page 932 double-byte characters compare byte for byte).
#include <string>
#include <vector>

#include "win16/user/core.h"
#include "win16/winnls/cp932.h"

namespace win16::user {
namespace {

// A message number is this base plus the name's position in one process-wide list of folded names:
// the first name gets 0xC000, the second 0xC001. Names are only appended, so a number holds until
// ResetRegisteredMessages empties the list.
constexpr UINT kFirstRegisteredMessage = 0xC000;
// This is 0x4000 names, so the last number is 0xFFFF and still fits 16 bits.
constexpr size_t kMaxRegisteredMessages = 0x10000 - kFirstRegisteredMessage;

std::string FoldedName(LPCSTR name) {
  std::string folded;
  for (size_t i = 0; name[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    // A trail byte can have the value of an ASCII letter, so the pair is copied unfolded.
    if (cp932::IsLeadByte(c) && name[i + 1] != '\0') {
      folded += name[i];
      folded += name[++i];
      continue;
    }
    folded += static_cast<char>(cp932::ToUpperAscii(c));
  }
  return folded;
}

std::vector<std::string>& Names() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void ResetRegisteredMessages() { Names().clear(); }

}  // namespace win16::user

using namespace win16::user;

UINT RegisterWindowMessage(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') return 0;
  std::string folded = FoldedName(name);
  auto& names = Names();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == folded) return static_cast<UINT>(kFirstRegisteredMessage + i);
  }
  // Known names are still found when the list is full; only new ones get 0.
  if (names.size() >= kMaxRegisteredMessages) return 0;
  names.push_back(folded);
  return static_cast<UINT>(kFirstRegisteredMessage + names.size() - 1);
}
