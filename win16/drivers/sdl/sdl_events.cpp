/*
 * Turns SDL events into InputEvents appended to the caller's list. Translate branches on the event
 * type and drops window, key, text and mouse events whose window is not listed in SdlWindowPlaces;
 * SDL_QUIT alone needs no window. SDL reports a key press and its text as separate events, so
 * KeyEvent has to foretell through textFollows whether Char events will come. The left Alt state
 * is carried from key events to later text events, so events must be passed in the order SDL gave
 * them.
 */
#include "win16/drivers/sdl/sdl_events.h"

#include <string>

#include "win16/drivers/kit/cp932_text.h"
#include "win16/drivers/sdl/key_map.h"

namespace win16 {
namespace {

// Whether SDL will send text for the key: printable keys (their key codes are their
// characters), and the keypad's digits while Num Lock is on. Control keeps keys from
// typing; Return, Tab, Backspace and Escape never type.
bool TypesText(const SDL_Keysym& key) {
  if ((key.mod & KMOD_CTRL) != 0) return false;
  switch (key.sym) {
    case SDLK_KP_DIVIDE:
    case SDLK_KP_MULTIPLY:
    case SDLK_KP_MINUS:
    case SDLK_KP_PLUS:
      return true;
    // With Num Lock off this key acts as Delete and types nothing.
    case SDLK_KP_PERIOD:
      return (key.mod & KMOD_NUM) != 0;
    default:
      break;
  }
  // SDL numbers the keypad digits 1 to 9 and then 0, so this range covers all ten.
  if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_0) return (key.mod & KMOD_NUM) != 0;
  // Keys without a character, such as F1 or the arrows, have the mask bit set in their code.
  // Return (13), Tab (9), Backspace (8) and Escape (27) lie below Space (32); Delete (127) lies
  // above it and must be named.
  return (key.sym & SDLK_SCANCODE_MASK) == 0 && key.sym >= SDLK_SPACE && key.sym != SDLK_DELETE;
}

void TakeModifiers(uint16_t mod, InputEvent* event) {
  event->shift = (mod & KMOD_SHIFT) != 0;
  event->ctrl = (mod & KMOD_CTRL) != 0;
  event->alt = (mod & KMOD_ALT) != 0;
}

bool ButtonOf(uint8_t sdlButton, MouseButton* button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: *button = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: *button = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: *button = MouseButton::Middle; return true;
    default: return false;  // the platform knows three buttons
  }
}

// SDL counts from the window's own corner: with the origin at (100, 50), a click at (5, 7) becomes
// (105, 57). The sums are narrowed to 16 bits, so they must lie within -32768 to 32767.
void AtPoint(const SdlWindowPlaces::Place& place, int32_t x, int32_t y, InputEvent* event) {
  event->x = static_cast<int16_t>(place.origin.x + x);
  event->y = static_cast<int16_t>(place.origin.y + y);
}

void TranslateWindowEvent(const SDL_WindowEvent& window, const SdlWindowPlaces& windows,
                          std::vector<InputEvent>* out) {
  switch (window.event) {
    // Focus counts for the primary window only, while a close request is taken from any listed
    // window.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (window.windowID == windows.primaryId) out->push_back({InputKind::FocusLost});
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (window.windowID == windows.primaryId) out->push_back({InputKind::FocusGained});
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out->push_back({InputKind::CloseRequest});
      break;
    default:
      break;
  }
}

}  // namespace

InputEvent SdlEventTranslator::KeyEvent(const SDL_KeyboardEvent& key) const {
  InputEvent event{key.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp};
  event.vk = VirtualKeyFromSdl(key.keysym.sym);
  TakeModifiers(key.keysym.mod, &event);
  // The Alt key itself is a system key too, whether or not the modifier is set yet.
  event.alt = event.alt || event.vk == VK_MENU;
  event.textFollows = key.type == SDL_KEYDOWN && textInput_ && TypesText(key.keysym);
  return event;
}

const SdlWindowPlaces::Place* SdlWindowPlaces::Find(uint32_t windowId) const {
  for (const Place& place : places) {
    if (place.windowId == windowId) return &place;
  }
  return nullptr;
}

void SdlEventTranslator::Translate(const SDL_Event& event, const SdlWindowPlaces& windows,
                                   std::vector<InputEvent>* out) {
  if (event.type == SDL_QUIT) {
    out->push_back({InputKind::CloseRequest});
    return;
  }
  if (event.type == SDL_WINDOWEVENT) {
    if (windows.Find(event.window.windowID)) TranslateWindowEvent(event.window, windows, out);
    return;
  }
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    // Noted before the window is checked, so that releasing Alt over an unlisted window still
    // clears the flag.
    if (event.key.keysym.sym == SDLK_LALT) leftAltDown_ = event.type == SDL_KEYDOWN;
    if (windows.Find(event.key.windowID)) out->push_back(KeyEvent(event.key));
    return;
  }
  if (event.type == SDL_TEXTINPUT) {
    if (!windows.Find(event.text.windowID)) return;
    // One text event can hold several characters, and a character can take two bytes in code page
    // 932. Each byte becomes its own Char event, in order: U+3042 gives 0x82, then 0xA0.
    for (char byte : Cp932FromUtf8(event.text.text)) {
      InputEvent ch{InputKind::Char};
      ch.ch = static_cast<uint8_t>(byte);
      ch.alt = leftAltDown_;
      out->push_back(ch);
    }
    return;
  }
  if (event.type == SDL_MOUSEMOTION) {
    const SdlWindowPlaces::Place* place = windows.Find(event.motion.windowID);
    if (!place) return;
    InputEvent move{InputKind::MouseMove};
    // SDL's mouse events carry no modifiers, so the current keyboard state is asked for instead.
    TakeModifiers(SDL_GetModState(), &move);
    AtPoint(*place, event.motion.x, event.motion.y, &move);
    out->push_back(move);
    return;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
    const SdlWindowPlaces::Place* place = windows.Find(event.button.windowID);
    InputEvent press{event.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown
                                                       : InputKind::ButtonUp};
    if (!place || !ButtonOf(event.button.button, &press.button)) return;
    TakeModifiers(SDL_GetModState(), &press);
    AtPoint(*place, event.button.x, event.button.y, &press);
    out->push_back(press);
  }
}

}  // namespace win16
