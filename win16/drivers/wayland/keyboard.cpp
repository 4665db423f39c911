/*
 * Turns the compositor's keyboard events into InputEvents on the queue of the shared SeatState.
 * The static callbacks recover the object from their data pointer; the keymap must have arrived
 * and the focus must be on one of our windows before Key queues anything. Key reports releases
 * itself and hands presses to Press, which Repeat also calls, so a repeated key types just as a
 * fresh one does. Modifier flags are written to the seat. Focus changes are only recorded by the
 * callbacks and wait for ReportFocus.
 */
#include "win16/drivers/wayland/keyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "win16/winnls/cp932_convert.h"
#include "win16/drivers/kit/keysym_map.h"
#include "win16/kernel/unique_fd.h"

namespace win16::wayland {
namespace {

// Evdev key numbers are xkb key codes less this.
constexpr uint32_t kEvdevOffset = 8;
constexpr size_t kMaxTypedBytes = 64;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// Looks at bytes, not characters: those of a multi-byte UTF-8 character are 0x80 or more and pass.
// A single control byte, such as Return's 0x0D, rejects the whole string, and an empty string does
// not count as printable.
bool Printable(const std::string& utf8) {
  for (unsigned char c : utf8) {
    if (c < kFirstPrintable || c == kDelete) return false;
  }
  return !utf8.empty();
}

}  // namespace

Keyboard::Keyboard(wl_keyboard* keyboard, SeatState* seat)
    : keyboard_(keyboard), seat_(seat), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  // The table is static because libwayland keeps the pointer to it and makes no copy. Its entries
  // must stand in the protocol's order.
  static const wl_keyboard_listener kListener = {OnKeymap, OnEnter,     OnLeave,
                                                 OnKey,    OnModifiers, OnRepeatInfo};
  wl_keyboard_add_listener(keyboard_, &kListener, this);
}

Keyboard::~Keyboard() {
  // Older versions of the interface have no release request; there only the client's own object
  // can be destroyed.
  if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard_);
  } else {
    wl_keyboard_destroy(keyboard_);
  }
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

void Keyboard::OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t given, uint32_t size) {
  auto* self = static_cast<Keyboard*>(data);
  UniqueFd fd(given);  // the compositor hands the descriptor over
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || self->context_ == nullptr) return;
  // The mapping outlives the descriptor, which can be closed at once, and xkbcommon is done with
  // the text once the keymap is built.
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0);
  fd.Reset();
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(self->context_, static_cast<const char*>(text),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that does not compile leaves the previous one in use.
  if (keymap == nullptr) return;
  if (self->state_) xkb_state_unref(self->state_);
  if (self->keymap_) xkb_keymap_unref(self->keymap_);
  self->keymap_ = keymap;
  self->state_ = xkb_state_new(keymap);
}

void Keyboard::OnEnter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  static_cast<Keyboard*>(data)->focus_ = surface;
}

// Releases that happen after the focus is gone are not reported here, so the held key and left Alt
// are forgotten now. Otherwise the key would go on repeating and later characters would count as
// typed with Alt.
void Keyboard::OnLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
  auto* self = static_cast<Keyboard*>(data);
  self->focus_ = nullptr;
  self->leftAltDown_ = false;
  self->held_.reset();
}

// The focus moving from one of our windows to another (the primary one and the black
// one of another monitor) arrives as a leave and an enter at once: only what holds after
// both counts.
void Keyboard::ReportFocus() {
  bool ours = seat_->Find(focus_) != nullptr;
  if (ours == hadFocus_) return;
  hadFocus_ = ours;
  seat_->queue.push_back({ours ? InputKind::FocusGained : InputKind::FocusLost});
}

void Keyboard::OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  // Evdev's KEY_A, 30, becomes xkb code 38.
  static_cast<Keyboard*>(data)->Key(key + kEvdevOffset, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}

void Keyboard::OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed,
                           uint32_t latched, uint32_t locked, uint32_t group) {
  auto* self = static_cast<Keyboard*>(data);
  if (!self->state_) return;
  // The compositor has already worked out the masks, so key presses are not fed to the state as
  // well. The two zeros are the depressed and latched layouts; the group goes in as the locked
  // layout.
  xkb_state_update_mask(self->state_, depressed, latched, locked, 0, 0, group);
  self->UpdateModifiers();
}

void Keyboard::UpdateModifiers() {
  auto active = [this](const char* name) {
    // The call gives -1 when the keymap has no modifier of that name, which must read as not
    // active.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  seat_->shift = active(XKB_MOD_NAME_SHIFT);
  seat_->ctrl = active(XKB_MOD_NAME_CTRL);
  seat_->alt = active(XKB_MOD_NAME_ALT);
}

void Keyboard::OnRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
  auto* self = static_cast<Keyboard*>(data);
  self->repeatPerSecond_ = rate;
  self->repeatDelayMs_ = delay;
}

std::optional<uint32_t> Keyboard::NextRepeatMs() const {
  if (!held_ || repeatPerSecond_ <= 0) return std::nullopt;
  return nextRepeatMs_;
}

void Keyboard::Repeat(uint32_t nowMs) {
  constexpr uint32_t kMsPerSecond = 1000;
  // Catches up when called late: at 25 repeats a second the step is 40 ms, so with the next repeat
  // due at 500 and nowMs at 590 the key is pressed for 500, 540 and 580, leaving 620. NextRepeatMs
  // also keeps a rate of zero away from the division. A rate above 1000 would give a step of 0 and
  // an endless loop, hence the minimum of 1.
  while (NextRepeatMs() && nowMs >= nextRepeatMs_) {
    Press(*held_);
    nextRepeatMs_ += std::max<uint32_t>(1, kMsPerSecond / static_cast<uint32_t>(repeatPerSecond_));
  }
}

void Keyboard::Key(xkb_keycode_t code, bool down) {
  if (!state_ || !seat_->Find(focus_)) return;
  xkb_keysym_t symbol = CapSymbol(code);
  if (symbol == XKB_KEY_Alt_L) leftAltDown_ = down;
  if (!down) {
    // Only the repeating key's own release stops it: press A, press B, release A, and B goes on
    // repeating.
    if (held_ == code) held_.reset();
    seat_->queue.push_back(KeyEvent(InputKind::KeyUp, symbol));
    return;
  }
  // Any new press ends the old repeat, even that of a key which does not repeat itself. Without a
  // clock nothing repeats.
  held_.reset();
  if (repeatPerSecond_ > 0 && nowMs_ && xkb_keymap_key_repeats(keymap_, code)) {
    held_ = code;
    nextRepeatMs_ = nowMs_(clockContext_) + static_cast<uint32_t>(repeatDelayMs_);
  }
  Press(code);
}

// The symbol on the key's cap (its first level): the Windows code does not change
// with Shift.
xkb_keysym_t Keyboard::CapSymbol(xkb_keycode_t code) const {
  // The array belongs to the keymap and is not freed here. The layout is the one in effect for
  // this key, so switching layouts can change the result.
  const xkb_keysym_t* symbols = nullptr;
  xkb_layout_index_t layout = xkb_state_key_get_layout(state_, code);
  int count = xkb_keymap_key_get_syms_by_level(keymap_, code, layout, 0, &symbols);
  return count > 0 ? symbols[0] : XKB_KEY_NoSymbol;
}

InputEvent Keyboard::KeyEvent(InputKind kind, xkb_keysym_t symbol) const {
  InputEvent event = seat_->Event(kind);
  event.vk = VirtualKeyFromKeysym(symbol);
  // The Alt key itself is a system key too, whether or not the modifier is set yet.
  event.alt = event.alt || event.vk == VK_MENU;
  return event;
}

// A key press, or its repeat: KeyDown and the characters it types.
void Keyboard::Press(xkb_keycode_t code) {
  InputEvent event = KeyEvent(InputKind::KeyDown, CapSymbol(code));
  std::string typed;
  // Control is tested apart from Printable because xkbcommon turns Ctrl+A into the control byte
  // 0x01 but leaves Ctrl+1 as a plain 1.
  if (!seat_->ctrl) {
    char utf8[kMaxTypedBytes];
    int length = xkb_state_key_get_utf8(state_, code, utf8, sizeof utf8);
    if (length > 0) typed.assign(utf8, static_cast<size_t>(length));
    if (!Printable(typed)) typed.clear();
  }
  event.textFollows = !typed.empty();
  // KeyDown goes into the queue ahead of its characters, as textFollows promises.
  seat_->queue.push_back(event);
  for (char byte : winnls::Utf8ToCp932(typed)) {
    InputEvent ch = seat_->Event(InputKind::Char);
    ch.ch = static_cast<uint8_t>(byte);
    ch.alt = leftAltDown_;
    seat_->queue.push_back(ch);
  }
}

}  // namespace win16::wayland
