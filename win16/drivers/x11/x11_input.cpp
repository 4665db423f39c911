#include "win16/drivers/x11/x11_input.h"

#include <X11/Xutil.h>

#include <string>

#include "win16/winnls/cp932_convert.h"
#include "win16/drivers/kit/keysym_map.h"

namespace win16::x11 {
namespace {

constexpr unsigned char kDelete = 0x7F;

void TakeModifiers(unsigned int state, InputEvent* event) {
  event->shift = (state & ShiftMask) != 0;
  event->ctrl = (state & ControlMask) != 0;
  event->alt = (state & Mod1Mask) != 0;
}

struct ButtonPair {
  unsigned int x;
  MouseButton button;
};

// The platform knows three buttons. A notch of the wheel (buttons 4 to 7) is input
// as much as a click: it comes as a click of the middle button, which ends a saver
// and does nothing in a dialog.
constexpr ButtonPair kButtons[] = {
    {Button1, MouseButton::Left}, {Button2, MouseButton::Middle}, {Button3, MouseButton::Right},
    {Button4, MouseButton::Middle}, {Button5, MouseButton::Middle}, {6, MouseButton::Middle},
    {7, MouseButton::Middle}};

}  // namespace

void InputTranslator::TranslateKey(XKeyEvent& key, std::vector<InputEvent>* out) {
  InputEvent event{key.type == KeyPress ? InputKind::KeyDown : InputKind::KeyUp};
  event.vk = VirtualKeyFromKeysym(XLookupKeysym(&key, 0));
  TakeModifiers(key.state, &event);
  // The Alt key itself is a system key too, whether or not the modifier is set yet.
  event.alt = event.alt || event.vk == VK_MENU;
  if (key.type != KeyPress) {
    out->push_back(event);
    return;
  }
  // With the input method off (a password is typed) the key still types what the
  // keyboard map gives it, kana and any other character the code page holds, as a
  // keyboard typed straight into Windows; only composing is off.
  std::string typed = text_.Typed(key);
  unsigned char first = typed.empty() ? 0 : static_cast<unsigned char>(typed[0]);
  bool types = !event.ctrl && !typed.empty() && first >= ' ' && first != kDelete &&
               !winnls::Utf8ToCp932(typed).empty();
  event.textFollows = types;
  out->push_back(event);
  if (!types) return;
  for (char byte : winnls::Utf8ToCp932(typed)) {
    InputEvent ch{InputKind::Char};
    ch.ch = static_cast<uint8_t>(byte);
    TakeModifiers(key.state, &ch);
    out->push_back(ch);
  }
}

// A pointer event at the window position (x, y) of a window whose corner is at origin.
InputEvent PointerEvent(InputKind kind, unsigned int state, POINT origin, int x, int y) {
  InputEvent event{kind};
  TakeModifiers(state, &event);
  event.x = static_cast<int16_t>(origin.x + x);
  event.y = static_cast<int16_t>(origin.y + y);
  return event;
}

void InputTranslator::Translate(XEvent& event, POINT origin, std::vector<InputEvent>* out) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      TranslateKey(event.xkey, out);
      break;
    case MotionNotify:
      out->push_back(PointerEvent(InputKind::MouseMove, event.xmotion.state, origin, event.xmotion.x,
                                  event.xmotion.y));
      break;
    case ButtonPress:
    case ButtonRelease:
      for (const ButtonPair& pair : kButtons) {
        if (pair.x != event.xbutton.button) continue;
        InputEvent press = PointerEvent(event.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp,
                                        event.xbutton.state, origin, event.xbutton.x, event.xbutton.y);
        press.button = pair.button;
        out->push_back(press);
      }
      break;
    case EnterNotify:
      // Arriving over a window is a move: the pointer may stand anywhere when the saver
      // appears under it. What a grab starts or ends moves nothing.
      if (event.xcrossing.mode == NotifyNormal) {
        out->push_back(PointerEvent(InputKind::MouseMove, event.xcrossing.state, origin,
                                    event.xcrossing.x, event.xcrossing.y));
      }
      break;
    default:
      break;
  }
}

}  // namespace win16::x11
