// SIGTERM, SIGINT and SIGHUP end the program through the window's destruction: the handler
// only notes the signal, and the display's wait turns it into a Terminate event.
#pragma once

namespace win16 {

// Installs the handlers for SIGTERM, SIGINT and SIGHUP, the last unless it is ignored
// (idempotent).
void InstallTerminationHandlers();
// The signal caught since installation, or 0.
int CaughtTerminationSignal();
// True once for every signal caught: the display reports each as one event.
bool TakeTerminationRequest();
// A descriptor that becomes readable when a signal is caught, for a display that
// waits in poll(): a signal landing just before the wait still wakes it at once.
// TakeTerminationRequest empties it. -1 before installation.
int TerminationWakeDescriptor();
// After the clean end of a run that a signal stopped: restores the default handler and
// raises the signal again, so that the parent sees the process killed by it.
void ReRaiseTerminationSignal();

}  // namespace win16
