// The idle watcher's executable and its request: what the launcher's --idle gives
// win16-idle and what its main takes, in one place. The watcher runs with the user's own
// command line (what ps and pgrep show); the request comes on a pipe whose descriptor
// kRequestVariable names, as these words separated by NULs:
//   --windir DIR [--display NAME] --desktop NAME --instance NAME --saver PROGRAM -- ARGV0 ARGS...
#pragma once

namespace win16::launcher {

inline constexpr const char* kWatcherFileName = "win16-idle";
inline constexpr const char* kRequestVariable = "WIN16_IDLE_REQUEST_FD";

namespace watcher_arguments {
inline constexpr const char* kWindowsDirectory = "--windir";
inline constexpr const char* kDisplay = "--display";
inline constexpr const char* kDesktop = "--desktop";    // the desktop, as previous instances tell them apart
inline constexpr const char* kInstance = "--instance";  // the program's resident name
inline constexpr const char* kSaver = "--saver";
inline constexpr const char* kSaverArguments = "--";
}  // namespace watcher_arguments

}  // namespace win16::launcher
