// What the keyboard and the pointer of the seat share with the display: where our
// surfaces lie on the layer's screen, the modifier state, and the queue their events
// go to.
#pragma once

#include <wayland-client.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "win16/display/display.h"

namespace win16::wayland {

struct SeatState {
  struct Place {
    wl_surface* surface;
    POINT origin;  // the screen point shown at the surface's top-left pixel
  };
  wl_surface* primary = nullptr;  // the surface that shows the screen
  std::vector<Place> places;
  // Pointer positions are kept on the screen, so that the black windows of other
  // monitors (placed at the screen's origin) deliver their input to the primary window.
  int16_t screenWidth = 0;
  int16_t screenHeight = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  std::deque<InputEvent> queue;

  const Place* Find(wl_surface* surface) const {
    for (const Place& place : places) {
      if (place.surface == surface) return &place;
    }
    return nullptr;
  }
  POINT OnScreen(const Place& place, int x, int y) const {
    return POINT{static_cast<int16_t>(std::clamp(place.origin.x + x, 0, std::max(0, screenWidth - 1))),
                 static_cast<int16_t>(std::clamp(place.origin.y + y, 0, std::max(0, screenHeight - 1)))};
  }
  InputEvent Event(InputKind kind) const {
    InputEvent event{kind};
    event.shift = shift;
    event.ctrl = ctrl;
    event.alt = alt;
    return event;
  }
};

}  // namespace win16::wayland
