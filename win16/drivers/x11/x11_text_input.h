// The characters a key types, through the X input method: any keysym the keyboard map
// holds (kana, or what xdotool maps for a Japanese character) comes as UTF-8, and compose
// sequences work. Without an input method, XLookupString's Latin-1 is what there is.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <string>

namespace win16::x11 {

class TextInput {
 public:
  // withInputMethod: open the input method (it reads the locale's and the Compose
  // files); without it, keys type what their keysyms say, and nothing composes.
  TextInput(::Display* display, bool withInputMethod);
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // True when the input method took the event (part of a compose sequence).
  bool Filter(XEvent& event);
  // The UTF-8 text of a key press.
  std::string Typed(XKeyEvent& key);
  // The window is gone: its input context goes with it.
  void Forget(::Window window);

 private:
  XIC ContextFor(::Window window);

  ::Display* display_;
  XIM method_ = nullptr;
  std::map<::Window, XIC> contexts_;
};

}  // namespace win16::x11
