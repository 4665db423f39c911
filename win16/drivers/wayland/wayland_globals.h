// The connection to the Wayland compositor and the global objects the display uses:
// the compositor, shared memory, the xdg-shell window manager, the seat and the
// outputs (monitors).
#pragma once

#include <wayland-client.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xdg-shell-client-protocol.h"

namespace win16::wayland {

struct Output {
  wl_output* output = nullptr;
  uint32_t name = 0;  // the registry's name for it
  int32_t x = 0;      // in the compositor's space
  int32_t y = 0;
  int32_t width = 0;  // of the current mode; 0 until the compositor tells
  int32_t height = 0;
};

class Globals {
 public:
  // Connects to the compositor that $WAYLAND_DISPLAY names and binds the globals;
  // null with the reason when it cannot or a global the display needs is missing.
  static std::unique_ptr<Globals> Connect(std::string* error);
  ~Globals();
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;

  wl_display* display = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* windowManager = nullptr;
  wl_seat* seat = nullptr;  // null on a compositor without input
  // What the seat has (WL_SEAT_CAPABILITY_*), and who is told when that changes.
  uint32_t seatCapabilities = 0;
  std::function<void(uint32_t)> onSeatCapabilities;
  // In the order the compositor announced them; the first is the primary monitor.
  std::vector<std::unique_ptr<Output>> outputs;

 private:
  Globals() = default;
  static void Announce(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
  static void Withdraw(void* data, wl_registry* registry, uint32_t name);
  static void OnCapabilities(void* data, wl_seat*, uint32_t capabilities);
  static void OnSeatName(void*, wl_seat*, const char*) {}

  wl_registry* registry_ = nullptr;
};

}  // namespace win16::wayland
