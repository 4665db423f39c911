// A stand-in for GNOME's session manager on a test's session bus, as much of it as
// holding the idle time off takes: org.gnome.SessionManager at /org/gnome/SessionManager
// with Inhibit(s app, u xid, s reason, u flags) -> u, Uninhibit(u), IsInhibited(u flags)
// -> b, and InhibitorAdded / InhibitorRemoved (o) on each change.
//   session_manager_stub BUS_ADDRESS READY_FILE
// The ready file is written once the name is owned.
#include <systemd/sd-bus.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::map<uint32_t, uint32_t> inhibitors;  // cookie -> flags
uint32_t lastCookie = 0;

std::string PathOf(uint32_t cookie) { return "/org/gnome/SessionManager/Inhibitor" + std::to_string(cookie); }

int Inhibit(sd_bus_message* call, void*, sd_bus_error*) {
  const char* application = nullptr;
  const char* reason = nullptr;
  uint32_t xid = 0, flags = 0;
  int read = sd_bus_message_read(call, "susu", &application, &xid, &reason, &flags);
  if (read < 0) return read;
  uint32_t cookie = ++lastCookie;
  inhibitors[cookie] = flags;
  sd_bus_emit_signal(sd_bus_message_get_bus(call), "/org/gnome/SessionManager", "org.gnome.SessionManager",
                     "InhibitorAdded", "o", PathOf(cookie).c_str());
  return sd_bus_reply_method_return(call, "u", cookie);
}

int Uninhibit(sd_bus_message* call, void*, sd_bus_error*) {
  uint32_t cookie = 0;
  int read = sd_bus_message_read(call, "u", &cookie);
  if (read < 0) return read;
  if (inhibitors.erase(cookie) > 0) {
    sd_bus_emit_signal(sd_bus_message_get_bus(call), "/org/gnome/SessionManager", "org.gnome.SessionManager",
                       "InhibitorRemoved", "o", PathOf(cookie).c_str());
  }
  return sd_bus_reply_method_return(call, "");
}

int IsInhibited(sd_bus_message* call, void*, sd_bus_error*) {
  uint32_t flags = 0;
  int read = sd_bus_message_read(call, "u", &flags);
  if (read < 0) return read;
  bool held = false;
  for (const auto& [cookie, its] : inhibitors) held = held || (its & flags) != 0;
  return sd_bus_reply_method_return(call, "b", held ? 1 : 0);
}

const sd_bus_vtable kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Inhibit", "susu", "u", Inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Uninhibit", "u", "", Uninhibit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("IsInhibited", "u", "b", IsInhibited, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("InhibitorAdded", "o", 0),
    SD_BUS_SIGNAL("InhibitorRemoved", "o", 0),
    SD_BUS_VTABLE_END};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  sd_bus* bus = nullptr;
  if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, argv[1]) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
      sd_bus_start(bus) < 0) {
    return 1;
  }
  if (sd_bus_add_object_vtable(bus, nullptr, "/org/gnome/SessionManager", "org.gnome.SessionManager", kVtable,
                               nullptr) < 0 ||
      sd_bus_request_name(bus, "org.gnome.SessionManager", 0) < 0) {
    return 1;
  }
  if (std::FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);
  for (;;) {
    int processed = sd_bus_process(bus, nullptr);
    if (processed < 0) return 1;
    if (processed == 0 && sd_bus_wait(bus, UINT64_MAX) < 0) return 1;
  }
}
