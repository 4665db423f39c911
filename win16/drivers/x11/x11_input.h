// X keyboard and pointer events as the layer's input events, in screen coordinates.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "win16/display/display.h"
#include "win16/drivers/x11/x11_text_input.h"

namespace win16::x11 {

class InputTranslator {
 public:
  explicit InputTranslator(TextInput& text) : text_(text) {}

  // The layer's input-method switch: off, keys still type their characters, but the
  // input method composes none (TextInput::Filter is not asked).
  void SetTextInput(bool enabled) { textInput_ = enabled; }
  bool TextInputOn() const { return textInput_; }
  // origin: the screen point of the event window's top-left pixel.
  void Translate(XEvent& event, POINT origin, std::vector<InputEvent>* out);

 private:
  void TranslateKey(XKeyEvent& key, std::vector<InputEvent>* out);
  TextInput& text_;
  bool textInput_ = true;
};

}  // namespace win16::x11
