// SDL's input events as the layer's InputEvents, in screen coordinates.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "win16/display/display.h"

namespace win16 {

// Where our SDL windows lie on the layer's screen.
struct SdlWindowPlaces {
  struct Place {
    uint32_t windowId;
    POINT origin;  // the screen point shown at the window's top-left pixel
  };
  uint32_t primaryId = 0;  // the window that shows the screen: focus follows it
  std::vector<Place> places;

  const Place* Find(uint32_t windowId) const;
};

class SdlEventTranslator {
 public:
  // Appends what the SDL event means as input (nothing for events the layer does not
  // see, such as window moves or events of windows that are not ours).
  void Translate(const SDL_Event& event, const SdlWindowPlaces& windows,
                 std::vector<InputEvent>* out);
  // Whether the desktop sends typed text: then keys that type say so, and USER makes
  // no characters of its own for them.
  void SetTextInput(bool enabled) { textInput_ = enabled; }

 private:
  InputEvent KeyEvent(const SDL_KeyboardEvent& key) const;

  bool textInput_ = true;  // SDL starts with text input on
  // Alt with a letter types a system character (WM_SYSCHAR). The right Alt key is often
  // the AltGr of a keyboard layout, which types ordinary characters.
  bool leftAltDown_ = false;
};

}  // namespace win16
