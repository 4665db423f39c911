/*
 * Tells idle time from GNOME's idle monitor, reached by method calls and signals on the session
 * bus. Opening it subscribes to the monitor's signal and tries one call; Watch then asks for an
 * idle watch, and Dispatch turns the signals into events by comparing their ids with the two held.
 * The watch for returning input is requested only once the idle one has fired.
 */
#include "win16/launcher/idle/mutter_idle_source.h"

#include "win16/launcher/idle/bus_message.h"
#include "win16/launcher/idle/session_bus.h"

namespace win16::launcher {
namespace {

constexpr char kName[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr char kInterface[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kWatchFiredRule[] =
    "type='signal',sender='org.gnome.Mutter.IdleMonitor',path='/org/gnome/Mutter/IdleMonitor/Core',"
    "interface='org.gnome.Mutter.IdleMonitor',member='WatchFired'";
constexpr uint32_t kNoWatch = 0;

class MutterIdleSource final : public IdleSource {
 public:
  explicit MutterIdleSource(std::unique_ptr<SessionBus> bus) : bus_(std::move(bus)) {}
  ~MutterIdleSource() override {
    // Runs before bus_ is destroyed, so the removals still have a connection to go out on.
    RemoveWatch(&idleWatch_);
    RemoveWatch(&activeWatch_);
  }

  bool Subscribe(std::string* error) {
    // Asked for before a watch can exist, so that none fires unheard.
    if (!bus_->AddMatch(kWatchFiredRule)) {
      *error = "cannot listen to GNOME's idle monitor";
      return false;
    }
    // Whether anyone serves it: the idle time it answers.
    uint64_t idleMs = 0;
    if (!Call("GetIdletime", "", "t", &idleMs)) {
      *error = "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) does not answer";
      return false;
    }
    return true;
  }

  int EventDescriptor() const override { return bus_->Descriptor(); }

  bool Watch(uint32_t timeoutMs, std::string* error) override {
    // Both ids become kNoWatch here, so a late signal from an old watch matches neither and
    // Dispatch passes over it.
    RemoveWatch(&idleWatch_);
    RemoveWatch(&activeWatch_);
    BusWriter timeout;
    // The method takes a 64-bit number: 120 seconds arrive as 120000 in eight bytes.
    timeout.Uint64(timeoutMs);
    uint32_t id = kNoWatch;
    if (!Call("AddIdleWatch", "t", "u", &id, timeout.Bytes())) {
      *error = "GNOME's idle monitor refused a watch";
      return false;
    }
    idleWatch_ = id;
    return true;
  }

  bool Dispatch(Event* event, std::string* error) override {
    *event = Event::Nothing;
    BusMessage message;
    bool lost = false;
    while (bus_->Next(&message, &lost)) {
      uint32_t id = kNoWatch;
      // Id 0 must be dropped: an unset idleWatch_ or activeWatch_ holds 0 too and would match it.
      if (message.type != BusMessageType::Signal || message.path != kPath || message.interface != kInterface ||
          message.member != "WatchFired" || message.signature != "u" || !BusReader(message).Uint32(&id) ||
          id == kNoWatch) {
        continue;
      }
      if (id == idleWatch_) {
        *event = Event::Idle;
        // A one-shot watch for the input that ends the idle time.
        uint32_t active = kNoWatch;
        if (Call("AddUserActiveWatch", "", "u", &active)) activeWatch_ = active;
      } else if (id == activeWatch_) {
        // Spent once fired, so it is forgotten without a RemoveWatch; idleWatch_ is kept, to be
        // matched again in the next idle time.
        activeWatch_ = kNoWatch;
        *event = Event::Active;
      }
    }
    if (lost) *error = "the session bus, and with it GNOME's idle monitor, went away";
    return !lost;
  }

 private:
  // A method of the monitor that answers one number (u or t).
  template <typename Number>
  bool Call(const char* method, const char* signature, const char* replyType, Number* number,
            const std::string& body = "") {
    BusMessage call = SessionBus::MethodCall(kName, kPath, kInterface, method, signature);
    call.body = body;
    BusMessage reply;
    if (!bus_->Call(call, &reply) || reply.signature != replyType) return false;
    BusReader read(reply);
    // The width picks the read: replyType must be "t" for a uint64_t and "u" for a uint32_t.
    if constexpr (sizeof(Number) == sizeof(uint64_t)) {
      return read.Uint64(number);
    } else {
      return read.Uint32(number);
    }
  }

  void RemoveWatch(uint32_t* id) {
    if (*id == kNoWatch) return;
    BusMessage call = SessionBus::MethodCall(kName, kPath, kInterface, "RemoveWatch", "u");
    BusWriter watch;
    watch.Uint32(*id);
    call.body = watch.Bytes();
    // No answer is waited for, so neither Watch nor the destructor learns whether the removal
    // succeeded.
    call.flags = kBusNoReplyExpected;
    bus_->Send(std::move(call));
    *id = kNoWatch;
  }

  std::unique_ptr<SessionBus> bus_;
  uint32_t idleWatch_ = kNoWatch;
  uint32_t activeWatch_ = kNoWatch;
};

}  // namespace

std::unique_ptr<IdleSource> OpenMutterIdleSource(std::string* error) {
  std::string why;
  std::unique_ptr<SessionBus> bus = SessionBus::Open(&why);
  if (!bus) {
    *error = "no session bus, so no GNOME idle monitor either";
    return nullptr;
  }
  auto source = std::make_unique<MutterIdleSource>(std::move(bus));
  // On failure the source goes, and its connection with it; holding no watch yet, it sends no
  // removals.
  if (!source->Subscribe(error)) return nullptr;
  return source;
}

}  // namespace win16::launcher
