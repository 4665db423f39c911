// What the keyboard and the pointer of the seat share with the display: where our
// surfaces lie on the layer's screen, the modifier state, and the queue their events
// go to.
#pragma once

#include <wayland-client.h>

#include <deque>
#include <vector>

#include "win16/display/display.h"

namespace win16::wayland {

struct SeatState {
  struct Place {
    wl_surface* surface;
    POINT origin;  // the screen point shown at the surface's top-left pixel
  };
  wl_surface* primary = nullptr;  // the surface that shows the screen: focus follows it
  std::vector<Place> places;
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
  InputEvent Event(InputKind kind) const {
    InputEvent event{kind};
    event.shift = shift;
    event.ctrl = ctrl;
    event.alt = alt;
    return event;
  }
};

}  // namespace win16::wayland
