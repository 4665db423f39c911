// org.freedesktop.ScreenSaver on the session bus, as browsers and video players call it:
// Inhibit(s application, s reason) -> u cookie, UnInhibit(u cookie), GetActive() -> b,
// at /org/freedesktop/ScreenSaver and /ScreenSaver. While any cookie is held, the idle
// watcher starts no saver; a caller that leaves the bus gives its cookies up. Where
// another program owns the name (GNOME's gsd-screensaver-proxy), it follows the session
// manager's idle inhibitors (org.gnome.SessionManager) instead.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace win16::launcher {

class SessionBus;
struct BusMessage;

class ScreenSaverService {
 public:
  // Null with a note (printed once by the caller) when there is no session bus; a
  // follower of the session manager, with a note, when another program owns the name.
  // *mayComeBack (when given): no service, but a bus is named that may be there later.
  static std::unique_ptr<ScreenSaverService> Open(std::string* note, bool* mayComeBack = nullptr);
  // The service on a connection already made, without the name: for tests.
  static std::unique_ptr<ScreenSaverService> OnBus(std::unique_ptr<SessionBus> bus);
  ~ScreenSaverService();

  // For poll: the descriptor, the events to wait for, and how long at most (ms, -1: no limit).
  int Descriptor() const;
  short PollEvents() const;
  int PollTimeoutMs() const;
  // Handles what arrived; false when the bus connection was lost.
  bool Process();

  bool Inhibited() const { return !inhibitors_.empty() || sessionInhibited_; }
  // What GetActive answers; a change is signalled (ActiveChanged).
  void SetActive(bool active);
  bool Active() const { return active_; }

  // What the bus handlers do. AddInhibitor gives 0 when the caller holds as many
  // cookies as one may (or all callers together do); the names are kept shortened.
  uint32_t AddInhibitor(const std::string& caller, const std::string& application,
                        const std::string& reason);
  void RemoveInhibitor(uint32_t cookie, const std::string& caller);
  void CallerLeft(const std::string& caller);

 private:
  struct Inhibitor {
    std::string caller;  // the caller's unique bus name
    std::string application;
    std::string reason;
  };

  explicit ScreenSaverService(std::unique_ptr<SessionBus> bus);
  void Answer(const BusMessage& call);
  // Whether the session manager answered; its idle inhibitors go to sessionInhibited_.
  bool AskSessionManager();

  std::unique_ptr<SessionBus> bus_;
  std::map<uint32_t, Inhibitor> inhibitors_;
  uint32_t lastCookie_ = 0;
  bool active_ = false;
  bool following_ = false;         // another program owns the name
  bool sessionInhibited_ = false;  // the session manager holds the idle time off
};

}  // namespace win16::launcher
