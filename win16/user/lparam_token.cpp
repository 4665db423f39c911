// Far pointers in an lParam: a 32-bit token stands for the pointer. The same pointer
// always gets the same token, so the table grows only with the distinct buffers a
// program passes (its stack buffers and strings), not with the number of messages.
#include <unordered_map>

#include "win16/user/core.h"

namespace win16::user {
namespace {

constexpr LPARAM kFirstToken = 0x00010000;

struct TokenTable {
  std::unordered_map<const void*, LPARAM> byPointer;
  std::unordered_map<LPARAM, const void*> byToken;
  LPARAM nextToken = kFirstToken;
};

TokenTable& Tokens() {
  static TokenTable table;
  return table;
}

}  // namespace

void ResetLParamTokens() { Tokens() = TokenTable{}; }

}  // namespace win16::user

using namespace win16::user;

LPARAM PointerToLParam(const void* pointer) {
  if (pointer == nullptr) return 0;
  TokenTable& table = Tokens();
  auto found = table.byPointer.find(pointer);
  if (found != table.byPointer.end()) return found->second;
  LPARAM token = table.nextToken++;
  table.byPointer.emplace(pointer, token);
  table.byToken.emplace(token, pointer);
  return token;
}

void* LParamToPointer(LPARAM token) {
  auto& byToken = Tokens().byToken;
  auto found = byToken.find(token);
  return found == byToken.end() ? nullptr : const_cast<void*>(found->second);
}
