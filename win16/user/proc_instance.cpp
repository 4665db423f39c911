// Procedure instances: 32-bit tokens standing for a procedure, and CallWindowProc.
#include <unordered_map>
#include <type_traits>
#include <variant>

#include "win16/user/core.h"

namespace win16::user {
namespace {

// Tokens start above the 16-bit range so that none looks like a small number.
constexpr FARPROC kFirstToken = 0x00010000;

// A dialog procedure and a window procedure have the same Win16 signature here
// (BOOL and LRESULT are both 32 bits), so one alternative holds both.
static_assert(std::is_same_v<DLGPROC, WNDPROC>);
using Procedure = std::variant<WNDPROC, HOOKPROC, TIMERPROC>;

struct InstanceTable {
  std::unordered_map<FARPROC, Procedure> procedures;
  FARPROC nextToken = kFirstToken;
};

InstanceTable& Instances() {
  static InstanceTable table;
  return table;
}

FARPROC Make(Procedure procedure) {
  InstanceTable& table = Instances();
  FARPROC token = table.nextToken++;
  table.procedures.emplace(token, procedure);
  return token;
}

template <typename Proc>
Proc Find(FARPROC token) {
  auto& procedures = Instances().procedures;
  auto found = procedures.find(token);
  if (found == procedures.end()) return nullptr;
  const Proc* proc = std::get_if<Proc>(&found->second);
  return proc != nullptr ? *proc : nullptr;
}

}  // namespace

DLGPROC DialogProcOf(FARPROC instance) { return Find<WNDPROC>(instance); }
HOOKPROC HookProcOf(FARPROC instance) { return Find<HOOKPROC>(instance); }
WNDPROC WindowProcOf(FARPROC instance) { return Find<WNDPROC>(instance); }
TIMERPROC TimerProcOf(FARPROC instance) { return Find<TIMERPROC>(instance); }

void ResetProcInstances() { Instances() = InstanceTable{}; }

}  // namespace win16::user

using namespace win16::user;

FARPROC MakeProcInstance(HOOKPROC proc, HINSTANCE) { return proc ? Make(proc) : 0; }
FARPROC MakeProcInstance(WNDPROC proc, HINSTANCE) { return proc ? Make(proc) : 0; }
FARPROC MakeProcInstance(TIMERPROC proc, HINSTANCE) { return proc ? Make(proc) : 0; }

void FreeProcInstance(FARPROC proc) { Instances().procedures.erase(proc); }

LRESULT CallWindowProc(FARPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC windowProc = WindowProcOf(proc);
  return windowProc != nullptr ? windowProc(window, message, wParam, lParam) : 0;
}
