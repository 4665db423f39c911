// The statuses a run ends with besides the program's own (WinMain's return value: 0 when
// the saver ran, 1 when its dialog closed), named once for the launcher, the displays,
// KERNEL's fatal exit and the tools. The README's table of exit statuses lists them.
#pragma once

namespace win16 {

// Refused before it ran: an unknown option, a wrong value or script, no display; also
// a run that cannot go on (the display went away, a headless wait with nothing to come).
inline constexpr int kExitRefused = 2;
inline constexpr int kExitLostDisplay = kExitRefused;
// FatalExit and FatalAppExit: the message is on standard error.
inline constexpr int kExitFatal = 3;
// The run went ahead but a file it was asked to write could not be written in full.
inline constexpr int kExitOutputFailed = 4;

}  // namespace win16
