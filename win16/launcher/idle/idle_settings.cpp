#include "win16/launcher/idle/idle_settings.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"

namespace win16::launcher {
namespace {

constexpr char kWinIni[] = "win.ini";
constexpr char kSection[] = "windows";
constexpr char kActiveKey[] = "ScreenSaveActive";
constexpr char kTimeoutKey[] = "ScreenSaveTimeOut";
// What USER waited when WIN.INI names no delay: two minutes.
constexpr short kDefaultTimeoutSeconds = 120;
// Whoever starts the watcher asks for the saver: on unless WIN.INI turns it off.
constexpr short kDefaultActive = 1;

// Every way the file can come to differ: written in place, replaced by a rename (the
// profile cache writes so), made or removed.
constexpr uint32_t kNotices = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

}  // namespace

IdleSettings ReadIdleSettings() {
  // What WritePrivateProfileString(NULL, NULL, NULL, file) asks: read it again next time.
  WritePrivateProfileString(nullptr, nullptr, nullptr, kWinIni);
  IdleSettings settings;
  settings.active = GetProfileInt(kSection, kActiveKey, kDefaultActive) != 0;
  // The profile number is 16 bits wide; the delay is taken as unsigned, as USER did.
  settings.timeoutSeconds = GetProfileInt(kSection, kTimeoutKey, kDefaultTimeoutSeconds) & 0xFFFF;
  return settings;
}

ProfileWatch::~ProfileWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool ProfileWatch::Open(std::string* error) {
  std::string directory = GetWindowsDirectoryPath();
  std::error_code failed;
  std::filesystem::create_directories(directory, failed);
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0 || inotify_add_watch(fd_, directory.c_str(), kNotices | IN_ONLYDIR) < 0) {
    *error = "cannot watch the Windows directory " + directory + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool ProfileWatch::ProfileChanged() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t length = ::read(fd_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      // A queue that overflowed may have held the notice we look for.
      if ((notice->mask & IN_Q_OVERFLOW) != 0 ||
          (notice->len > 0 && std::strcmp(notice->name, kWinIni) == 0)) {
        changed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
    }
  }
  return changed;
}

}  // namespace win16::launcher
