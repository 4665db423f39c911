// Message-filter hooks: one chain, newest first, shared by the Windows 3.0 calls
// (SetWindowsHook, DefHookProc with the saved next hook) and the 3.1 Ex calls
// (SetWindowsHookEx, CallNextHookEx with the hook handle). The dialog and message-box
// loops offer every message to the chain through CallMsgFilter.
#include <algorithm>
#include <vector>

#include "win16/user/user.h"
#include "win16/user/window_internal.h"

namespace {

struct Hook {
  HHOOK handle;
  FARPROC proc;
};

// Handles are counted from here so that none is mistaken for a small number.
constexpr HHOOK kFirstHookHandle = 0x00480001;

struct HookChain {
  std::vector<Hook> hooks;  // newest first
  HHOOK nextHandle = kFirstHookHandle;
};

HookChain& Chain() {
  static HookChain chain;
  return chain;
}

LRESULT Call(FARPROC proc, short code, WPARAM wParam, LPARAM lParam) {
  HOOKPROC hookProc = win16::user::HookProcOf(proc);
  return hookProc != nullptr ? hookProc(code, wParam, lParam) : 0;
}

std::vector<Hook>::iterator FindByHandle(HHOOK handle) {
  auto& hooks = Chain().hooks;
  return std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == handle; });
}

std::vector<Hook>::iterator FindByProc(FARPROC proc) {
  auto& hooks = Chain().hooks;
  return std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.proc == proc; });
}

HHOOK Install(short kind, FARPROC proc) {
  if (kind != WH_MSGFILTER || win16::user::HookProcOf(proc) == nullptr) return 0;
  HookChain& chain = Chain();
  HHOOK handle = chain.nextHandle++;
  chain.hooks.insert(chain.hooks.begin(), Hook{handle, proc});
  return handle;
}

}  // namespace

FARPROC SetWindowsHook(short kind, FARPROC proc) {
  auto& hooks = Chain().hooks;
  FARPROC previous = hooks.empty() ? 0 : hooks.front().proc;
  return Install(kind, proc) != 0 ? previous : 0;
}

BOOL UnhookWindowsHook(short kind, FARPROC proc) {
  if (kind != WH_MSGFILTER) return FALSE;
  auto found = FindByProc(proc);
  if (found == Chain().hooks.end()) return FALSE;
  Chain().hooks.erase(found);
  return TRUE;
}

LRESULT DefHookProc(short code, WPARAM wParam, LPARAM lParam, FARPROC* nextHook) {
  if (nextHook == nullptr || *nextHook == 0) return 0;
  // A next hook that was removed meanwhile is not called.
  if (FindByProc(*nextHook) == Chain().hooks.end()) return 0;
  return Call(*nextHook, code, wParam, lParam);
}

HHOOK SetWindowsHookEx(short kind, FARPROC proc, HINSTANCE, HTASK) { return Install(kind, proc); }

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto found = FindByHandle(hook);
  if (found == Chain().hooks.end()) return FALSE;
  Chain().hooks.erase(found);
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, short code, WPARAM wParam, LPARAM lParam) {
  auto found = FindByHandle(hook);
  if (found == Chain().hooks.end() || ++found == Chain().hooks.end()) return 0;
  return Call(found->proc, code, wParam, lParam);
}

BOOL CallMsgFilter(LPMSG msg, short code) {
  if (msg == nullptr || Chain().hooks.empty()) return FALSE;
  FARPROC head = Chain().hooks.front().proc;
  return Call(head, code, 0, PointerToLParam(msg)) != 0 ? TRUE : FALSE;
}
