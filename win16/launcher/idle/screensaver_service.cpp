#include "win16/launcher/idle/screensaver_service.h"

#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace win16::launcher {
namespace {

constexpr char kName[] = "org.freedesktop.ScreenSaver";
constexpr char kInterface[] = "org.freedesktop.ScreenSaver";
// Callers use either path: the first is the interface's own, the second the older one.
constexpr const char* kPaths[] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

uint64_t NowMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

std::string SenderOf(sd_bus_message* message) {
  const char* sender = sd_bus_message_get_sender(message);
  return sender != nullptr ? sender : "";
}

int OnInhibit(sd_bus_message* call, void* self, sd_bus_error*) {
  const char* application = nullptr;
  const char* reason = nullptr;
  int failed = sd_bus_message_read(call, "ss", &application, &reason);
  if (failed < 0) return failed;
  uint32_t cookie = static_cast<ScreenSaverService*>(self)->AddInhibitor(SenderOf(call), application, reason);
  return sd_bus_reply_method_return(call, "u", cookie);
}

// An unknown cookie is no error: callers give theirs up again after the service restarted.
int OnUnInhibit(sd_bus_message* call, void* self, sd_bus_error*) {
  uint32_t cookie = 0;
  int failed = sd_bus_message_read(call, "u", &cookie);
  if (failed < 0) return failed;
  static_cast<ScreenSaverService*>(self)->RemoveInhibitor(cookie, SenderOf(call));
  return sd_bus_reply_method_return(call, "");
}

int OnGetActive(sd_bus_message* call, void* self, sd_bus_error*) {
  return sd_bus_reply_method_return(call, "b", static_cast<int>(static_cast<ScreenSaverService*>(self)->Active()));
}

// A name with no new owner: a caller that left the bus, and its cookies with it.
int OnNameOwnerChanged(sd_bus_message* signal, void* self, sd_bus_error*) {
  const char* name = nullptr;
  const char* oldOwner = nullptr;
  const char* newOwner = nullptr;
  if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
  if (newOwner != nullptr && *newOwner == '\0') static_cast<ScreenSaverService*>(self)->CallerLeft(name);
  return 0;
}

}  // namespace

std::unique_ptr<ScreenSaverService> ScreenSaverService::Open(std::string* note) {
  sd_bus* bus = nullptr;
  int failed = sd_bus_open_user(&bus);
  if (failed < 0) {
    *note = std::string("no session bus (") + std::strerror(-failed) +
            "): programs cannot hold the saver off";
    return nullptr;
  }
  failed = sd_bus_request_name(bus, kName, 0);
  if (failed < 0) {
    sd_bus_flush_close_unref(bus);
    *note = failed == -EEXIST
                ? std::string("another program owns ") + kName +
                      " on the session bus: programs that hold the screen saver off tell it, not this one"
                : std::string("cannot own ") + kName + ": " + std::strerror(-failed);
    return nullptr;
  }
  std::unique_ptr<ScreenSaverService> service(new ScreenSaverService(bus));
  static const sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD_WITH_NAMES("Inhibit", "ss", SD_BUS_PARAM(application_name) SD_BUS_PARAM(reason_for_inhibit),
                               "u", SD_BUS_PARAM(cookie), OnInhibit,
                               SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD_WITH_NAMES("UnInhibit", "u", SD_BUS_PARAM(cookie), "", "",
                               OnUnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD_WITH_NAMES("GetActive", "", "", "b", SD_BUS_PARAM(active),
                               OnGetActive, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL_WITH_NAMES("ActiveChanged", "b", SD_BUS_PARAM(active), 0),
      SD_BUS_VTABLE_END,
  };
  for (const char* path : kPaths) {
    sd_bus_add_object_vtable(bus, nullptr, path, kInterface, kVtable, service.get());
  }
  sd_bus_match_signal(bus, nullptr, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                      "org.freedesktop.DBus", "NameOwnerChanged",
                      OnNameOwnerChanged, service.get());
  return service;
}

ScreenSaverService::~ScreenSaverService() { sd_bus_flush_close_unref(bus_); }

int ScreenSaverService::Descriptor() const { return sd_bus_get_fd(bus_); }

short ScreenSaverService::PollEvents() const {
  int events = sd_bus_get_events(bus_);
  return static_cast<short>(events < 0 ? POLLIN : events);
}

int ScreenSaverService::PollTimeoutMs() const {
  uint64_t until = 0;
  if (sd_bus_get_timeout(bus_, &until) < 0 || until == UINT64_MAX) return -1;
  uint64_t now = NowMicroseconds();
  return until <= now ? 0 : static_cast<int>((until - now + 999) / 1000);
}

bool ScreenSaverService::Process() {
  for (;;) {
    int done = sd_bus_process(bus_, nullptr);
    if (done < 0) return false;
    if (done == 0) return true;
  }
}

void ScreenSaverService::SetActive(bool active) {
  if (active == active_) return;
  active_ = active;
  for (const char* path : kPaths) {
    sd_bus_emit_signal(bus_, path, kInterface, "ActiveChanged", "b", static_cast<int>(active));
  }
}

uint32_t ScreenSaverService::AddInhibitor(const std::string& caller, const std::string& application,
                                          const std::string& reason) {
  // Never 0: some callers take a cookie of 0 for a refusal.
  uint32_t cookie = ++lastCookie_;
  if (cookie == 0) cookie = ++lastCookie_;
  inhibitors_[cookie] = {caller, application, reason};
  return cookie;
}

void ScreenSaverService::RemoveInhibitor(uint32_t cookie, const std::string& caller) {
  // Only the caller that took a cookie gives it up.
  auto found = inhibitors_.find(cookie);
  if (found != inhibitors_.end() && found->second.caller == caller) inhibitors_.erase(found);
}

void ScreenSaverService::CallerLeft(const std::string& caller) {
  for (auto it = inhibitors_.begin(); it != inhibitors_.end();) {
    it = it->second.caller == caller ? inhibitors_.erase(it) : std::next(it);
  }
}

}  // namespace win16::launcher
