// The launcher's hooks into USER, and the points where the USER core calls them.
#include "win16/user/launch_hooks.h"


#include <memory>
#include <optional>
#include <string>

#include "win16/user/core.h"

namespace win16::user {
namespace {

struct LaunchHooks {
  // Kept as a name and looked up in TraceOf at each call, so the trace can be set before the class
  // is registered.
  std::string tracedClass;
  GdiTrace* trace = nullptr;
  // Shared, so that the copy a report makes (the observer may replace itself) is free.
  std::shared_ptr<const std::function<void(const MSG&)>> dispatchObserver;
  // Empty when no deadline is set or once it has been taken.
  std::optional<uint32_t> deadline;
  std::function<void()> deadlineAction;
  std::function<void()> lastWindowLeaving;
};

LaunchHooks& Hooks() {
  static LaunchHooks hooks;
  return hooks;
}

}  // namespace

GdiTrace* TraceOf(const Window& window) {
  const LaunchHooks& hooks = Hooks();
  if (hooks.trace == nullptr || window.windowClass == nullptr) return nullptr;
  return window.windowClass == FindClass(hooks.tracedClass.c_str()) ? hooks.trace : nullptr;
}

// The local copy of the shared pointer keeps the running observer alive if it installs another or
// resets the hooks.
void ReportDispatched(const MSG& msg) {
  if (!Hooks().dispatchObserver) return;
  auto observer = Hooks().dispatchObserver;  // it may replace itself
  (*observer)(msg);
}

std::optional<uint32_t> RunDeadline() { return Hooks().deadline; }

// A deadline of 1000 is due at 1000, not at 999. Deadline and action are both cleared before the
// action runs, so a message loop started inside it cannot run it twice, and the action may set a
// new deadline.
bool RunDeadlineIfDue(uint32_t nowMs) {
  LaunchHooks& hooks = Hooks();
  if (!hooks.deadline || nowMs < *hooks.deadline) return false;
  hooks.deadline.reset();
  std::function<void()> action = std::move(hooks.deadlineAction);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  hooks.deadlineAction = nullptr;
  if (action) action();
  return true;
}

void ReportLastWindowLeaving() {
  if (!Hooks().lastWindowLeaving) return;
  // Brings the screen up to date before the hook looks at it.
  PresentChanges();
  Hooks().lastWindowLeaving();
}

}  // namespace win16::user

namespace win16 {

// The trace is not owned, so it must outlive its use here.
void SetClassTrace(LPCSTR className, GdiTrace* trace) {
  user::Hooks().tracedClass = className != nullptr ? className : "";
  user::Hooks().trace = className != nullptr ? trace : nullptr;
}

// An empty function is stored as a null pointer, which ReportDispatched tests before calling.
void SetDispatchObserver(std::function<void(const MSG&)> observer) {
  user::Hooks().dispatchObserver =
      observer ? std::make_shared<const std::function<void(const MSG&)>>(std::move(observer)) : nullptr;
}

// Replaces a deadline still pending, together with its action.
void SetRunDeadline(uint32_t deadlineMs, std::function<void()> action) {
  user::Hooks().deadline = deadlineMs;
  user::Hooks().deadlineAction = std::move(action);
}

void SetLastWindowLeavingHook(std::function<void()> hook) {
  user::Hooks().lastWindowLeaving = std::move(hook);
}

const Surface& CurrentScreen() {
  user::PresentChanges();
  return user::ComposedScreen();
}

void ResetLaunchHooks() { user::Hooks() = user::LaunchHooks{}; }

}  // namespace win16
