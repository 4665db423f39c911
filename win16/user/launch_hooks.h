// What the launcher needs of USER to run a program from the command line: the trace of
// the windows of one class, the end of a run after a number of ticks or at a time, and
// the moment to take the final snapshot. All of it is implemented in launch_hooks.cpp.
#pragma once

#include <cstdint>
#include <functional>

#include "win16/gdi/surface.h"
#include "win16/gdi/trace.h"
#include "win16/types.h"

namespace win16 {

// Every client-area device context of a window of this class (names compare ignoring
// case, as class names do) writes to this trace; a null trace or class for none.
void SetClassTrace(LPCSTR className, GdiTrace* trace);

// Called after every DispatchMessage, once the procedure returned and the screen
// was presented.
void SetDispatchObserver(std::function<void(const MSG&)> observer);

// Runs action once, from the message loop, when the clock reaches deadlineMs
// (before any timer due at that moment).
void SetRunDeadline(uint32_t deadlineMs, std::function<void()> action);

// Called just before the last visible top-level window is hidden or destroyed,
// while the display still shows it.
void SetLastWindowLeavingHook(std::function<void()> hook);

// The screen as the display shows it, pending changes presented first.
const Surface& CurrentScreen();

// Resets the hooks above (tests).
void ResetLaunchHooks();

}  // namespace win16
