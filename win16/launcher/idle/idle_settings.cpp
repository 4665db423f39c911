#include "win16/launcher/idle/idle_settings.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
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
// The folder itself going away (removed, or renamed): its watch ends with it.
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
// In a folder above a missing Windows directory: a folder made or moved in may be (on
// the way to) it.
constexpr int kArmAttempts = 8;
constexpr uint32_t kAncestorNotices = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_DELETE_SELF | IN_MOVE_SELF;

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
  directory_ = GetWindowsDirectoryPath();
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0 || !Arm()) {
    *error = "cannot watch the Windows directory " + directory_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Watches the Windows directory, or while it is missing the nearest folder above it
// that is there (nothing is made: a run that writes nothing creates nothing).
bool ProfileWatch::Arm() {
  std::error_code failed;
  std::filesystem::path path = std::filesystem::absolute(directory_, failed);
  if (failed) path = directory_;
  // A folder below the one watched may come between the two looks: then look again.
  for (int attempt = 0; attempt < kArmAttempts; ++attempt) {
    for (int watch : watches_) inotify_rm_watch(fd_, watch);
    watches_.clear();
    folderWatch_ = inotify_add_watch(fd_, path.c_str(), kNotices | kFolderGone | IN_ONLYDIR);
    if (folderWatch_ >= 0) {
      watches_.push_back(folderWatch_);
      return true;
    }
    std::filesystem::path folder = path;
    int watch = -1;
    while (watch < 0 && (errno == ENOENT || errno == ENOTDIR) && folder.has_relative_path()) {
      std::filesystem::path below = folder;
      folder = folder.parent_path();
      watch = inotify_add_watch(fd_, folder.c_str(), kAncestorNotices);
      if (watch >= 0) {
        watches_.push_back(watch);
        if (!std::filesystem::exists(below, failed)) return true;
      }
    }
    if (watch < 0) return false;
  }
  return true;
}

bool ProfileWatch::ProfileChanged() {
  bool changed = false;
  bool rearm = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    ssize_t length = ::read(fd_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
      // A queue that overflowed may have held the notice we look for.
      if ((notice->mask & IN_Q_OVERFLOW) != 0 ||
          (notice->wd == folderWatch_ && notice->len > 0 && std::strcmp(notice->name, kWinIni) == 0)) {
        changed = true;
      }
      // The folder went, or one above it changed while it was missing: watch again.
      // (A watch removed here tells so too, with a number no longer held: not again.)
      bool current = std::find(watches_.begin(), watches_.end(), notice->wd) != watches_.end();
      if ((notice->mask & IN_Q_OVERFLOW) != 0 ||
          (current && (notice->wd != folderWatch_ || (notice->mask & kFolderGone) != 0))) {
        rearm = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
    }
  }
  if (rearm) {
    int before = folderWatch_;
    Arm();
    // The folder came back (or went): its win.ini is another file now.
    changed = changed || before != folderWatch_;
  }
  return changed;
}

}  // namespace win16::launcher
