/*
 * Connects to the compositor, binds the global objects it announces and keeps the monitors and
 * seat capabilities up to date while the display runs. Connect registers Announce and Withdraw and
 * makes two round trips before it checks what was found, as the bound objects report their own
 * state only after binding. The registry listener stays active afterwards, so both callbacks can
 * also run from the display's later dispatching. The destructor serves a failed Connect as well as
 * a normal end.
 */
#include "win16/drivers/wayland/wayland_globals.h"

#include <algorithm>
#include <cstring>

namespace win16::wayland {
namespace {

// The versions we speak: wl_compositor 4 has damage in buffer coordinates, wl_seat 5
// and wl_output 3 have release requests.
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 3;
constexpr uint32_t kWindowManagerVersion = 1;
constexpr uint32_t kShmVersion = 1;

// Asking for more than the compositor offers is a protocol error, and asking for more than we know
// could bring events without a handler: offered 3 and wanted 4 binds 3, offered 6 and wanted 4
// binds 4.
template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A client that leaves pings unanswered may be treated as hung by the compositor, so pings are
// answered as soon as they are dispatched.
void OnPing(void*, xdg_wm_base* windowManager, uint32_t serial) {
  xdg_wm_base_pong(windowManager, serial);
}
const xdg_wm_base_listener kWindowManagerListener = {OnPing};

void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t) {
  auto* output = static_cast<Output*>(data);
  output->x = x;
  output->y = y;
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  // An output may list modes that it is not using; only the current one gives the monitor's size.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  auto* output = static_cast<Output*>(data);
  output->width = width;
  output->height = height;
}
void OnOutputDone(void*, wl_output*) {}
void OnScale(void*, wl_output*, int32_t) {}
void OnText(void*, wl_output*, const char*) {}
// The entries follow the protocol's event order. libwayland calls through this table, so events we
// ignore still need a function; the last two, name and description, belong to a later version than
// the one we bind.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnOutputDone, OnScale, OnText, OnText};

}  // namespace

// Called once for each global, in the compositor's order, and again for a monitor plugged in
// later. Such a monitor joins outputs, but the display makes its full-screen windows only once and
// does not cover it.
void Globals::Announce(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version) {
  auto* self = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    self->compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                           kCompositorVersion);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    self->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, kShmVersion);
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    self->windowManager = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version,
                                            kWindowManagerVersion);
    xdg_wm_base_add_listener(self->windowManager, &kWindowManagerListener, nullptr);
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat == nullptr) {
    self->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    static const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};
    wl_seat_add_listener(self->seat, &kSeatListener, self);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    // Allocated separately because the listener keeps its address, which must not change when the
    // outputs vector grows.
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    self->outputs.push_back(std::move(output));
  }
}

void Globals::OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  auto* self = static_cast<Globals*>(data);
  // Stored as well as passed on, because the first capabilities arrive before the display has set
  // its callback.
  self->seatCapabilities = capabilities;
  if (self->onSeatCapabilities) self->onSeatCapabilities(capabilities);
}

// A monitor unplugged while we run: its window (if any) simply stays unmapped.
void Globals::Withdraw(void* data, wl_registry*, uint32_t name) {
  auto* self = static_cast<Globals*>(data);
  auto& outputs = self->outputs;
  for (auto it = outputs.begin(); it != outputs.end(); ++it) {
    // Names are unique among the live globals of all kinds, so removing something other than a
    // monitor matches nothing here. The matching entry is kept with size 0, because its address is
    // still the listener's data.
    if ((*it)->name != name) continue;
    (*it)->width = (*it)->height = 0;
    return;
  }
}

std::unique_ptr<Globals> Globals::Connect(std::string* error) {
  std::unique_ptr<Globals> globals(new Globals());
  globals->display = wl_display_connect(nullptr);
  if (globals->display == nullptr) {
    *error = "cannot connect to the Wayland compositor";
    return nullptr;
  }
  static const wl_registry_listener kRegistryListener = {Announce, Withdraw};
  globals->registry_ = wl_display_get_registry(globals->display);
  wl_registry_add_listener(globals->registry_, &kRegistryListener, globals.get());
  // The first round trip brings the globals, the second their first events (the
  // outputs' modes).
  wl_display_roundtrip(globals->display);
  wl_display_roundtrip(globals->display);
  // A missing seat is not an error: the display then runs without keyboard and pointer.
  if (globals->compositor == nullptr || globals->shm == nullptr) {
    *error = "the Wayland compositor offers no shared-memory surfaces (wl_compositor, wl_shm)";
    return nullptr;
  }
  if (globals->windowManager == nullptr) {
    *error = "the Wayland compositor offers no desktop windows (xdg_wm_base)";
    return nullptr;
  }
  // Only the first output is checked, since it gives the screen its size; later ones without a
  // size are skipped when windows are made.
  if (globals->outputs.empty() || globals->outputs.front()->width <= 0) {
    *error = "the Wayland compositor has no monitor";
    return nullptr;
  }
  return globals;
}

Globals::~Globals() {
  // The release requests tell the compositor that we are done with the object, but exist only from
  // a certain version on; on an older one just the client's side is destroyed.
  for (const auto& output : outputs) {
    if (wl_output_get_version(output->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output->output);
    } else {
      wl_output_destroy(output->output);
    }
  }
  if (seat) {
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
      wl_seat_release(seat);
    } else {
      wl_seat_destroy(seat);
    }
  }
  if (windowManager) xdg_wm_base_destroy(windowManager);
  if (shm) wl_shm_destroy(shm);
  if (compositor) wl_compositor_destroy(compositor);
  if (registry_) wl_registry_destroy(registry_);
  // Last, because destroying the objects above still uses the connection. After a failed Connect
  // some of them are null, hence the tests.
  if (display) wl_display_disconnect(display);
}

}  // namespace win16::wayland
