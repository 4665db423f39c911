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
#include "win16/launcher/idle/idle_settings.h"
#include "win16/launcher/idle/saver_process.h"
#include "win16/launcher/idle/screensaver_service.h"
#include "win16/launcher/idle/server_idle_source.h"

namespace win16::launcher {
namespace {

// No desktop to watch, or it went away (as a saver whose display went away ends).
constexpr int kUsageStatus = win16::kExitRefused;
constexpr int kFailureStatus = 1;
constexpr uint32_t kMsPerSecond = 1000;

void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// The signals the watcher takes through a descriptor, so that none is lost between
// two looks. SIGHUP reads WIN.INI again, as daemons do.
class WatcherSignals {
 public:
  WatcherSignals() {
    sigemptyset(&set_);
    for (int number : {SIGTERM, SIGINT, SIGCHLD, SIGHUP}) sigaddset(&set_, number);
    sigprocmask(SIG_BLOCK, &set_, nullptr);
    fd_ = signalfd(-1, &set_, SFD_NONBLOCK | SFD_CLOEXEC);
  }
  ~WatcherSignals() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Descriptor() const { return fd_; }
  // The ending signal among those that arrived; 0 if none. *hangup: SIGHUP was one.
  int Read(bool* hangup) {
    int ending = 0;
    signalfd_siginfo info{};
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      if (info.ssi_signo == SIGHUP) *hangup = true;
      if (info.ssi_signo != SIGCHLD && info.ssi_signo != SIGHUP) ending = static_cast<int>(info.ssi_signo);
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
              bool busMayComeBack, const WatcherRequest& request)
      : source_(std::move(source)), service_(std::move(service)),
        saver_(request.saverProgram, request.saverArguments, clock_) {
    if (!service_ && busMayComeBack) LoseBus();
  }

  int Run(ProfileWatch& profile) {
    settings_ = ReadIdleSettings();
    if (!WatchAgain()) return kFailureStatus;
    for (;;) {
      int waitMs = StartSaverIfDue();
      waitMs = Sooner(waitMs, ReconnectIfDue());
      if (service_) service_->SetActive(saver_.Running());
      std::vector<pollfd> fds = {{signals_.Descriptor(), POLLIN, 0},
                                 {profile.Descriptor(), POLLIN, 0},
                                 {source_->EventDescriptor(), POLLIN, 0}};
      if (service_) {
        fds.push_back({service_->Descriptor(), service_->PollEvents(), 0});
        waitMs = Sooner(waitMs, service_->PollTimeoutMs());
      }
      if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) {
        Complain("cannot wait for the desktop");
        return kFailureStatus;
      }
      bool hangup = false;
      if (int ending = signals_.Read(&hangup)) {
        saver_.Stop();
        service_.reset();
        source_.reset();
        signals_.DieBy(ending);
      }
      if (!ReapSaver()) return kFailureStatus;
      if (profile.ProfileChanged() || hangup) {
        IdleSettings read = ReadIdleSettings();
        if (read != settings_) {
          settings_ = read;
          if (!saver_.Running() && !WatchAgain()) return kFailureStatus;
        }
      }
      if (!TakeIdleEvents()) return kUsageStatus;
      if (service_ && !service_->Process()) {
        Complain("the session bus went away: programs cannot hold the saver off until it comes back");
        service_.reset();
        LoseBus();
      }
    }
  }

 private:
  bool On() const { return settings_.active && settings_.timeoutSeconds > 0; }

  // The shorter of two waits (-1: none).
  static int Sooner(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

  bool WatchAgain() {
    idle_ = false;
    spent_ = false;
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
    auto now = clock_.Now();
    bool inhibited = service_ && service_->Inhibited();
    // The last inhibitor gone, the count starts again: a full timeout from now at the
    // earliest, as for input.
    if (wasInhibited_ && !inhibited) {
      notBefore_ = now + std::chrono::seconds(settings_.timeoutSeconds);
    }
    wasInhibited_ = inhibited;
    if (!idle_ || spent_ || !On() || saver_.Running() || inhibited) return -1;
    int left = saver_.MsUntilNextStart();
    if (now < notBefore_) {
      left = std::max(left, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(notBefore_ - now).count()));
    }
    if (left > 0) return left;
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
    // One that ended well with no input since it started found a saver showing already
    // (started by hand, or by the desktop settings' test): the next waits for input.
    if (how.empty() && idle_) {
      spent_ = true;
      return true;
    }
    // Input ended it, or it failed: the timer starts again.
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
      idle_ = spent_ = false;
      notBefore_ = {};
    }
    return true;
  }

  // After the bus went away, the tries at it come farther apart; said once, and once
  // when it is back.
  void LoseBus() { busBackOff_.Failed(); }

  int ReconnectIfDue() {
    if (service_ || !busBackOff_.Failing()) return -1;
    if (int left = busBackOff_.MsLeft(); left > 0) return left;
    std::string note;
    bool mayComeBack = false;
    service_ = ScreenSaverService::Open(&note, &mayComeBack);
    if (service_ || !mayComeBack) {
      Complain(service_ ? "the session bus is back: programs can hold the saver off again" : note);
      busBackOff_.Succeeded();
      return service_ ? 0 : -1;
    }
    LoseBus();
    return busBackOff_.MsLeft();
  }

  const WatcherClock& clock_ = WatcherClock::Real();
  WatcherSignals signals_;
  std::unique_ptr<IdleSource> source_;
  std::unique_ptr<ScreenSaverService> service_;
  SaverProcess saver_;
  IdleSettings settings_;
  bool idle_ = false;
  bool spent_ = false;  // a saver ran in this idle time and ended by itself
  bool wasInhibited_ = false;
  WatcherClock::Clock::time_point notBefore_{};  // no saver before this
  BackOff busBackOff_{clock_};  // failing: a bus to try again
};

}  // namespace

int RunIdleWatcher(const WatcherRequest& request) {
  // One watcher for the desktop and Windows directory, as one saver shows on it.
  SetDesktopName(request.desktopName);
  if (!request.instanceName.empty() && IsAnotherInstanceRunning((request.instanceName + ".idle").c_str())) {
    Complain("an idle timer runs already on this desktop for " + GetWindowsDirectoryPath());
    return 0;
  }
  std::string error;
  std::unique_ptr<IdleSource> source = OpenServerIdleSource(request.xDisplay, &error);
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
  bool busMayComeBack = false;
  std::unique_ptr<ScreenSaverService> service = ScreenSaverService::Open(&note, &busMayComeBack);
  if (!note.empty()) Complain(note);
  IdleWatcher watcher(std::move(source), std::move(service), busMayComeBack, request);
  return watcher.Run(profile);
}

}  // namespace win16::launcher
