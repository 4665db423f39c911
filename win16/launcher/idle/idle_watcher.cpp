#include "win16/launcher/idle/idle_watcher.h"

#include "win16/kernel/exit_status.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "win16/kernel/config.h"
#include "win16/launcher/idle/desktop_idle_source.h"
#include "win16/launcher/idle/idle_settings.h"
#include "win16/launcher/idle/saver_process.h"
#include "win16/launcher/idle/screensaver_service.h"

namespace win16::launcher {
namespace {

constexpr int kUsageStatus = win16::kExitRefused;
constexpr int kFailureStatus = 1;
constexpr uint32_t kMsPerSecond = 1000;

void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// The signals the watcher takes through a descriptor, so that none is lost between
// two looks.
class WatcherSignals {
 public:
  WatcherSignals() {
    sigemptyset(&set_);
    for (int number : {SIGTERM, SIGINT, SIGCHLD}) sigaddset(&set_, number);
    sigprocmask(SIG_BLOCK, &set_, nullptr);
    fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  ~WatcherSignals() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Descriptor() const { return fd_; }
  // The ending signal among those that arrived; 0 if none.
  int Read() {
    int ending = 0;
    signalfd_siginfo info{};
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      if (info.ssi_signo != SIGCHLD) ending = static_cast<int>(info.ssi_signo);
    }
    return ending;
  }
  // Ends the process by that signal, as a program that a signal ends does.
  [[noreturn]] void DieBy(int number) {
    ::signal(number, SIG_DFL);
    sigprocmask(SIG_UNBLOCK, &set_, nullptr);
    ::raise(number);
    _exit(128 + number);
  }

 private:
  sigset_t set_;
  int fd_ = -1;
};

class IdleWatcher {
 public:
  IdleWatcher(std::unique_ptr<IdleSource> source, std::unique_ptr<ScreenSaverService> service,
              const WatcherRequest& request)
      : source_(std::move(source)), service_(std::move(service)),
        saver_(request.saverProgram, request.saverArguments) {}

  int Run(ProfileWatch& profile) {
    settings_ = ReadIdleSettings();
    if (!WatchAgain()) return kFailureStatus;
    for (;;) {
      int waitMs = StartSaverIfDue();
      if (service_) service_->SetActive(saver_.Running());
      std::vector<pollfd> fds = {{signals_.Descriptor(), POLLIN, 0},
                                 {profile.Descriptor(), POLLIN, 0},
                                 {source_->EventDescriptor(), POLLIN, 0}};
      if (service_) {
        fds.push_back({service_->Descriptor(), service_->PollEvents(), 0});
        int busMs = service_->PollTimeoutMs();
        if (busMs >= 0) waitMs = waitMs < 0 ? busMs : std::min(waitMs, busMs);
      }
      if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) {
        Complain("cannot wait for the desktop");
        return kFailureStatus;
      }
      if (int ending = signals_.Read()) {
        saver_.Stop();
        service_.reset();
        source_.reset();
        signals_.DieBy(ending);
      }
      if (!ReapSaver()) return kFailureStatus;
      if (profile.ProfileChanged()) {
        IdleSettings read = ReadIdleSettings();
        if (read != settings_) {
          settings_ = read;
          if (!saver_.Running() && !WatchAgain()) return kFailureStatus;
        }
      }
      if (!TakeIdleEvents()) return kFailureStatus;
      if (service_ && !service_->Process()) {
        Complain("the session bus went away: programs can no longer hold the saver off");
        service_.reset();
      }
    }
  }

 private:
  bool On() const { return settings_.active && settings_.timeoutSeconds > 0; }

  bool WatchAgain() {
    idle_ = false;
    std::string error;
    if (!source_->Watch(settings_.timeoutSeconds * kMsPerSecond, &error)) {
      Complain(error);
      return false;
    }
    return true;
  }

  // Starts the saver when the desktop is idle and nothing holds it off; returns how long
  // the loop may wait before it must look again (-1: until something happens).
  int StartSaverIfDue() {
    auto now = SaverProcess::Clock::now();
    bool inhibited = service_ && service_->Inhibited();
    // The last inhibitor gone, the count starts again: a full timeout from now at the
    // earliest, as for input.
    if (wasInhibited_ && !inhibited) {
      notBefore_ = now + std::chrono::seconds(settings_.timeoutSeconds);
    }
    wasInhibited_ = inhibited;
    if (!idle_ || !On() || saver_.Running() || inhibited) return -1;
    auto next = std::max(saver_.NextStart(), notBefore_);
    if (now < next) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now);
      return static_cast<int>(left.count());
    }
    std::string error;
    if (!saver_.Start(&error)) {
      Complain(error);
      WatchAgain();
    }
    return -1;
  }

  bool ReapSaver() {
    std::string how;
    if (!saver_.Reap(&how)) return true;
    if (!how.empty()) Complain(how);
    // Input ended it, or it ended by itself: the timer starts again.
    return WatchAgain();
  }

  bool TakeIdleEvents() {
    IdleSource::Event event = IdleSource::Event::Nothing;
    std::string error;
    if (!source_->Dispatch(&event, &error)) {
      Complain(error);
      return false;
    }
    if (event == IdleSource::Event::Idle) idle_ = true;
    if (event == IdleSource::Event::Active) {
      idle_ = false;
      notBefore_ = {};
    }
    return true;
  }

  WatcherSignals signals_;
  std::unique_ptr<IdleSource> source_;
  std::unique_ptr<ScreenSaverService> service_;
  SaverProcess saver_;
  IdleSettings settings_;
  bool idle_ = false;
  bool wasInhibited_ = false;
  SaverProcess::Clock::time_point notBefore_{};  // no saver before this
};

}  // namespace

int RunIdleWatcher(const WatcherRequest& request) {
  std::string error;
  std::unique_ptr<IdleSource> source = OpenDesktopIdleSource(request.xDisplay, &error);
  if (!source) {
    Complain(error);
    return kUsageStatus;
  }
  if (!source->Note().empty()) Complain(source->Note());
  ProfileWatch profile;
  if (!profile.Open(&error)) {
    Complain(error);
    return kFailureStatus;
  }
  std::string note;
  std::unique_ptr<ScreenSaverService> service = ScreenSaverService::Open(&note);
  if (!note.empty()) Complain(note);
  IdleWatcher watcher(std::move(source), std::move(service), request);
  return watcher.Run(profile);
}

}  // namespace win16::launcher
