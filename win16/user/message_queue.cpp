// The message queue and loop: PostMessage, SendMessage, GetMessage, PeekMessage,
// DispatchMessage, PostQuitMessage.
#include <deque>

#include "win16/kernel/profile_cache.h"
#include "win16/user/core.h"

namespace win16::user {
namespace {

// Queue holds posted messages in order and keeps quit apart as a flag and a code, because quit is
// handed out only once no posted message fits the caller's filter. FetchMessage is the one search
// through all sources; GetMessage calls it willing to wait, PeekMessage not. DispatchMessage then
// passes the result to a timer procedure or through SendMessage to the window procedure. The state
// is a single queue for the whole process, which ResetQueue replaces.
struct Queue {
  std::deque<MSG> posted;
  bool quitPending = false;
  short quitCode = 0;
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

bool Matches(const MSG& msg, HWND filter, UINT first, UINT last) {
  if (filter != 0 && msg.hwnd != filter) return false;
  if (first == 0 && last == 0) return true;
  return msg.message >= first && msg.message <= last;
}

// Returns the oldest message that passes the filter; those skipped keep their place. The erase
// ends the use of the iterator, so the function must return right after it.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
  auto& posted = TheQueue().posted;
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!Matches(*it, filter, first, last)) continue;
    *msg = *it;
    if (remove) posted.erase(it);
    return true;
  }
  return false;
}

// Quit is reported whatever filter the caller gave. A peek without removal leaves the flag set, so
// the next fetch sees it again.
bool TakeQuit(MSG* msg, bool remove) {
  Queue& queue = TheQueue();
  if (!queue.quitPending) return false;
  *msg = MakeMessage(0, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
  if (remove) queue.quitPending = false;
  return true;
}

// Input the display already has for us, without waiting (a deadline that has come).
bool TakeWaitingInput(uint32_t nowMs) {
  InputEvent event{};
  if (CurrentDisplay().WaitEvent(&event, nowMs) != WaitResult::Event) return false;
  TranslateInput(event);
  return true;
}

std::optional<uint32_t> NextWakeUp() {
  std::optional<uint32_t> wake = NextTimerDue();
  std::optional<uint32_t> deadline = RunDeadline();
  // The earlier of the two wins: a timer due at 500 and a run deadline at 300 give 300. With
  // neither, the result is empty.
  if (deadline && (!wake || *deadline < *wake)) wake = deadline;
  return wake;
}

// Windows' order: posted messages, quit, input, paint, timers; then wait.
bool FetchMessage(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool wait) {
  for (;;) {
    if (TakePosted(msg, filter, first, last, remove)) return true;
    if (TakeQuit(msg, remove)) return true;
    // One look at the clock for input, the run's deadline and the timers.
    uint32_t now = CurrentDisplay().NowMs();
    // Input is translated, not returned, so the search restarts and whatever it put in the queue
    // goes ahead of paint and timers.
    if (TakeWaitingInput(now)) continue;
    if (RunDeadlineIfDue(now)) continue;
    if (NextPaintMessage(msg, filter) && Matches(*msg, filter, first, last)) return true;
    if (NextTimerMessage(msg, filter, remove, now) && Matches(*msg, filter, first, last)) return true;
    PresentChanges();
    if (!wait) return false;
    InputEvent event{};
    // A wait that ends without an event also loops, so a timer or deadline that has come due is
    // found on the next pass.
    if (CurrentDisplay().WaitEvent(&event, NextWakeUp()) == WaitResult::Event) {
      TranslateInput(event);
    }
  }
}

}  // namespace

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MakeMessageAt(CurrentDisplay().NowMs(), window, message, wParam, lParam);
}

MSG MakeMessageAt(uint32_t timeMs, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = timeMs;
  // Time and cursor position belong to the moment the message is made, not to when it is fetched.
  GetCursorPos(&msg.pt);
  return msg;
}

void PostAtFront(const MSG& msg) { TheQueue().posted.push_front(msg); }

void PurgeMessagesOf(HWND window) {
  auto& posted = TheQueue().posted;
  for (auto it = posted.begin(); it != posted.end();) {
    // erase returns the element after the removed one, so the loop must not step again in that
    // case.
    it = it->hwnd == window ? posted.erase(it) : it + 1;
  }
}

void ResetQueue() { TheQueue() = Queue{}; }

}  // namespace win16::user

using namespace win16::user;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window != 0 && LookUpWindow(window) == nullptr) return FALSE;
  TheQueue().posted.push_back(MakeMessage(window, message, wParam, lParam));
  return TRUE;
}

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = LookUpWindow(handle);
  if (window == nullptr || window->proc == nullptr) return 0;
  // The procedure runs directly on the caller's stack, past the queue. It may destroy the window,
  // so the pointer is not used after this call.
  return window->proc(handle, message, wParam, lParam);
}

// Between messages no handler is halfway through its writes: the place for the delayed
// write-back of the profile cache.
BOOL GetMessage(LPMSG msg, HWND window, UINT first, UINT last) {
  win16::TheProfileCache().FlushWhenDue();
  FetchMessage(msg, window, first, last, true, true);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND window, UINT first, UINT last, UINT flags) {
  win16::TheProfileCache().FlushWhenDue();
  return FetchMessage(msg, window, first, last, (flags & PM_REMOVE) != 0, false) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  LRESULT result = 0;
  // A timer message taken by its own procedure does not reach the window, and the result stays 0.
  if (!(msg->message == WM_TIMER && DispatchTimerProc(*msg))) {
    result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  }
  PresentChanges();
  ReportDispatched(*msg);
  return result;
}

void PostQuitMessage(short exitCode) {
  TheQueue().quitPending = true;
  TheQueue().quitCode = exitCode;
}
