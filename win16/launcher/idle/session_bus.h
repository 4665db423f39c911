// A connection to the user's session bus ($DBUS_SESSION_BUS_ADDRESS, else
// $XDG_RUNTIME_DIR/bus when that folder is the user's own and private): the socket, the
// EXTERNAL authentication, Hello, and messages in and out. A message longer than the
// limit is given as its header alone (tooLong), its body passed over unread and unkept,
// so that one caller's large message costs neither the connection nor memory. Written for the idle watcher's two bus users (the inhibitor service and
// GNOME's idle monitor), so that watching for hours keeps no bus library resident.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "win16/launcher/idle/bus_message.h"

namespace win16::launcher {

class SessionBus {
 public:
  static constexpr const char* kDaemon = "org.freedesktop.DBus";
  static constexpr const char* kDaemonPath = "/org/freedesktop/DBus";

  // Null with the reason when there is no session bus to connect to. *named (when
  // given): whether a bus was named at all (a named one may come back later).
  static std::unique_ptr<SessionBus> Open(std::string* error, bool* named = nullptr);
  // A connection already let in, on the socket fd (which it closes): for tests.
  static std::unique_ptr<SessionBus> OnSocket(int fd) { return std::unique_ptr<SessionBus>(new SessionBus(fd)); }
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  int Descriptor() const { return fd_; }
  // Whether messages were read already (during a Call) that Next gives without the
  // descriptor becoming readable again.
  bool Pending() const;
  const std::string& UniqueName() const { return uniqueName_; }

  // Sends the message with a new serial, which it returns (0: the connection failed).
  uint32_t Send(BusMessage message);
  // A method call and its answer: false when the answer is an error, does not come in
  // time, or the connection failed. What else arrives meanwhile waits for Next.
  bool Call(BusMessage call, BusMessage* reply);
  // The next message that arrived, without waiting; false when there is none. *lost
  // becomes true when the connection failed.
  bool Next(BusMessage* message, bool* lost);
  // Asks the daemon for the signals that match the rule; false when it refuses.
  bool AddMatch(const std::string& rule);

  // A method call to the daemon or to destination, path, interface, member; body signature.
  static BusMessage MethodCall(const std::string& destination, const std::string& path,
                               const std::string& interface, const std::string& member,
                               const std::string& signature = "");
  // The answer to call: its return with this body, or an error with a message.
  static BusMessage ReturnFor(const BusMessage& call, const std::string& signature = "");
  static BusMessage ErrorFor(const BusMessage& call, const std::string& name, const std::string& text);

 private:
  explicit SessionBus(int fd) : fd_(fd) {}
  bool Authenticate();
  // Reads what the socket has into input_ (no further than one whole message, so that
  // a flood waits in the socket, not here); false when the connection failed. With
  // waitMs >= 0, first waits that long at most for something to read.
  bool Fill(int waitMs);
  // Drops from input_ what is left of a too long body.
  void PassOver();
  // Whether input_ begins with a whole message (or the header of a too long one, or garbage).
  bool Complete() const;
  // A whole message from input_; false when none is complete yet. *lost on garbage.
  bool Take(BusMessage* message, bool* lost);

  int fd_;
  uint32_t lastSerial_ = 0;
  std::string uniqueName_;
  std::string input_;
  size_t skipping_ = 0;  // bytes of a too long body still to pass over
  std::deque<BusMessage> waiting_;  // arrived during a Call
};

}  // namespace win16::launcher
