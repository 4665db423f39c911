// Timers: SetTimer, KillTimer and the WM_TIMER messages the loop makes from them.
#include <algorithm>

#include "win16/user/core.h"

namespace win16::user {
namespace {

// Windows 3.1 has room for 32 timers; a full table makes SetTimer answer 0.
constexpr size_t kMaxTimers = 32;
// Shorter intervals run at this one, so that a zero interval never spins the CPU.
constexpr uint32_t kMinimumIntervalMs = 10;

struct Timer {
  HWND window = 0;
  UINT id = 0;
  uint32_t intervalMs = 0;
  uint32_t dueMs = 0;
  FARPROC proc = 0;
};

struct TimerTable {
  std::vector<Timer> timers;  // creation order breaks ties between timers due together
  UINT nextSystemId = 1;
};

TimerTable& Timers() {
  static TimerTable table;
  return table;
}

uint32_t Now() { return CurrentDisplay().NowMs(); }

// A timer that fired is due again one interval after it was due; one that fell a
// whole interval behind starts afresh, so ticks never pile up.
void Reschedule(Timer& timer, uint32_t now) {
  uint32_t next = timer.dueMs + timer.intervalMs;
  timer.dueMs = next > now ? next : now + timer.intervalMs;
}

UINT FreeSystemId() {
  TimerTable& table = Timers();
  for (;;) {
    UINT id = table.nextSystemId++;
    if (table.nextSystemId == 0) table.nextSystemId = 1;
    bool taken = std::any_of(table.timers.begin(), table.timers.end(),
                             [id](const Timer& t) { return t.window == 0 && t.id == id; });
    if (id != 0 && !taken) return id;
  }
}

}  // namespace

bool NextTimerMessage(MSG* msg, HWND filter, bool remove, uint32_t now) {
  Timer* earliest = nullptr;
  for (Timer& timer : Timers().timers) {
    if (filter != 0 && timer.window != filter) continue;
    if (timer.dueMs > now) continue;
    if (earliest == nullptr || timer.dueMs < earliest->dueMs) earliest = &timer;
  }
  if (earliest == nullptr) return false;
  *msg = MakeMessageAt(now, earliest->window, WM_TIMER, earliest->id,
                       static_cast<LPARAM>(earliest->proc));
  if (remove) Reschedule(*earliest, now);
  return true;
}

std::optional<uint32_t> NextTimerDue() {
  std::optional<uint32_t> due;
  for (const Timer& timer : Timers().timers) {
    if (!due || timer.dueMs < *due) due = timer.dueMs;
  }
  return due;
}

void KillTimersOf(HWND window) {
  auto& timers = Timers().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [window](const Timer& t) { return t.window == window; }),
               timers.end());
}

bool DispatchTimerProc(const MSG& msg) {
  if (msg.lParam == 0) return false;
  TIMERPROC proc = TimerProcOf(static_cast<FARPROC>(msg.lParam));
  if (proc == nullptr) return false;
  proc(msg.hwnd, WM_TIMER, msg.wParam, msg.time);
  return true;
}

void ResetTimers() { Timers() = TimerTable{}; }

}  // namespace win16::user

using namespace win16::user;

UINT SetTimer(HWND window, UINT id, UINT elapse, FARPROC timerProc) {
  if (window != 0 && LookUpWindow(window) == nullptr) return 0;
  if (window == 0 && timerProc == 0) return 0;
  uint32_t interval = std::max<uint32_t>(elapse, kMinimumIntervalMs);
  uint32_t now = Now();
  TimerTable& table = Timers();
  if (window != 0) {
    for (Timer& timer : table.timers) {
      if (timer.window == window && timer.id == id) {
        timer.intervalMs = interval;
        timer.dueMs = now + interval;
        timer.proc = timerProc;
        return id;
      }
    }
  }
  if (table.timers.size() >= kMaxTimers) return 0;
  UINT assigned = window != 0 ? id : FreeSystemId();
  table.timers.push_back(Timer{window, assigned, interval, now + interval, timerProc});
  return assigned;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& timers = Timers().timers;
  auto found = std::find_if(timers.begin(), timers.end(), [window, id](const Timer& t) {
    return t.window == window && t.id == id;
  });
  if (found == timers.end()) return FALSE;
  timers.erase(found);
  return TRUE;
}
