// The end of a run that a display cannot carry on: its server went away, a buffer could
// not be had, or a headless run waits for what will never come. The display says why
// here and goes no further; the launcher, which owns the run's outputs and its status,
// decides the rest (it finishes the outputs and ends the process). Nothing below the
// launcher ends the process itself.
#pragma once

#include <string>

namespace win16 {

// Called with the reason (one line, no program name); it must not return. It may run
// inside a library's error callback, so it must not use the display again.
using DisplayLostHandler = void (*)(const std::string& reason);

// Set by the launcher before the display is opened; null for none.
void SetDisplayLostHandler(DisplayLostHandler handler);

// Reports the end to the handler. Without one (a display used outside a launched run)
// nothing can choose the status, and the process aborts with the reason on stderr.
[[noreturn]] void ReportDisplayLost(const std::string& reason);

}  // namespace win16
