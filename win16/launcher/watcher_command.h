// The idle watcher's executable and its command line: what the launcher's --idle gives
// win16-idle and what its main takes, in one place.
#pragma once

namespace win16::launcher {

inline constexpr const char* kWatcherFileName = "win16-idle";

namespace watcher_arguments {
inline constexpr const char* kWindowsDirectory = "--windir";
inline constexpr const char* kDisplay = "--display";
inline constexpr const char* kSaver = "--saver";
inline constexpr const char* kSaverArguments = "--";
}  // namespace watcher_arguments

}  // namespace win16::launcher
