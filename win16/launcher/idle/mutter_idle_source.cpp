#include "win16/launcher/idle/mutter_idle_source.h"

#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstring>

namespace win16::launcher {
namespace {

constexpr char kName[] = "org.gnome.Mutter.IdleMonitor";
constexpr char kPath[] = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr char kInterface[] = "org.gnome.Mutter.IdleMonitor";
constexpr uint32_t kNoWatch = 0;

class MutterIdleSource final : public IdleSource {
 public:
  explicit MutterIdleSource(sd_bus* bus) : bus_(bus) {}
  ~MutterIdleSource() override {
    RemoveWatch(&idleWatch_);
    RemoveWatch(&activeWatch_);
    sd_bus_flush_close_unref(bus_);
  }

  bool Subscribe(std::string* error) {
    if (sd_bus_match_signal(bus_, nullptr, kName, kPath, kInterface, "WatchFired", OnWatchFired, this) < 0) {
      *error = "cannot listen to GNOME's idle monitor";
      return false;
    }
    // Whether anyone serves it: the idle time it answers.
    uint64_t idleMs = 0;
    if (!CallForNumber("GetIdletime", "t", &idleMs)) {
      *error = "GNOME's idle monitor (org.gnome.Mutter.IdleMonitor) does not answer";
      return false;
    }
    return true;
  }

  int EventDescriptor() const override { return sd_bus_get_fd(bus_); }

  bool Watch(uint32_t timeoutMs, std::string* error) override {
    RemoveWatch(&idleWatch_);
    RemoveWatch(&activeWatch_);
    uint32_t id = kNoWatch;
    if (!CallForNumber("AddIdleWatch", "u", &id, "t", static_cast<uint64_t>(timeoutMs))) {
      *error = "GNOME's idle monitor refused a watch";
      return false;
    }
    idleWatch_ = id;
    return true;
  }

  bool Dispatch(Event* event, std::string* error) override {
    event_ = Event::Nothing;
    for (;;) {
      int done = sd_bus_process(bus_, nullptr);
      if (done < 0) {
        *error = "the session bus, and with it GNOME's idle monitor, went away";
        return false;
      }
      if (done == 0) break;
    }
    *event = event_;
    return true;
  }

 private:
  static int OnWatchFired(sd_bus_message* signal, void* data, sd_bus_error*) {
    auto* self = static_cast<MutterIdleSource*>(data);
    uint32_t id = kNoWatch;
    if (sd_bus_message_read(signal, "u", &id) < 0 || id == kNoWatch) return 0;
    if (id == self->idleWatch_) {
      self->event_ = Event::Idle;
      // A one-shot watch for the input that ends the idle time.
      uint32_t active = kNoWatch;
      if (self->CallForNumber("AddUserActiveWatch", "u", &active)) self->activeWatch_ = active;
    } else if (id == self->activeWatch_) {
      self->activeWatch_ = kNoWatch;
      self->event_ = Event::Active;
    }
    return 0;
  }

  template <typename Number, typename... Args>
  bool CallForNumber(const char* method, const char* replyType, Number* number, const char* types = "",
                     Args... args) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    bool done = sd_bus_call_method(bus_, kName, kPath, kInterface, method, &error, &reply, types, args...) >= 0 &&
                sd_bus_message_read(reply, replyType, number) >= 0;
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return done;
  }

  void RemoveWatch(uint32_t* id) {
    if (*id == kNoWatch) return;
    sd_bus_call_method(bus_, kName, kPath, kInterface, "RemoveWatch", nullptr, nullptr, "u", *id);
    *id = kNoWatch;
  }

  sd_bus* bus_;
  uint32_t idleWatch_ = kNoWatch;
  uint32_t activeWatch_ = kNoWatch;
  Event event_ = Event::Nothing;
};

}  // namespace

std::unique_ptr<IdleSource> OpenMutterIdleSource(std::string* error) {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) {
    *error = "no session bus, so no GNOME idle monitor either";
    return nullptr;
  }
  auto source = std::make_unique<MutterIdleSource>(bus);
  if (!source->Subscribe(error)) return nullptr;
  return source;
}

}  // namespace win16::launcher
