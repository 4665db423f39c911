/*
 * Looks up the text of a key through one input context per window, made when first needed and kept
 * in contexts_ until Forget or the destructor ends it; without a context the Latin-1 lookup
 * answers instead.
 */
#include "win16/drivers/x11/x11_text_input.h"

#include <X11/Xutil.h>

namespace win16::x11 {
namespace {

constexpr int kTypedBytes = 64;

// Latin-1 codes equal the first 256 of Unicode, so a character needs two bytes at most: 0xE9
// becomes 0xC3 0xA9.
std::string Utf8FromLatin1(const char* bytes, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

TextInput::TextInput(::Display* display, bool withInputMethod) : display_(display) {
  if (!withInputMethod) return;
  XSetLocaleModifiers("");
  method_ = XOpenIM(display_, nullptr, nullptr, nullptr);
}

TextInput::~TextInput() {
  for (const auto& [window, context] : contexts_) XDestroyIC(context);
  if (method_) XCloseIM(method_);
}

XIC TextInput::ContextFor(::Window window) {
  if (!method_) return nullptr;
  auto it = contexts_.find(window);
  if (it != contexts_.end()) return it->second;
  XIC context = XCreateIC(method_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                          XNClientWindow, window, XNFocusWindow, window, nullptr);
  // A failed creation is not stored, so the next key tries again.
  if (context) contexts_[window] = context;
  return context;
}

bool TextInput::Filter(XEvent& event) { return XFilterEvent(&event, None) == True; }

std::string TextInput::Typed(XKeyEvent& key) {
  char typed[kTypedBytes];
  KeySym keysym = 0;
  if (XIC context = ContextFor(key.window)) {
    Status status = 0;
    int count = Xutf8LookupString(context, &key, typed, sizeof typed, &keysym, &status);
    // Only these two statuses mean that typed holds count bytes; on XBufferOverflow count is the
    // size needed, which is more than the buffer has.
    if (status == XLookupChars || status == XLookupBoth) return std::string(typed, count);
    return std::string();
  }
  int count = XLookupString(&key, typed, sizeof typed, &keysym, nullptr);
  return Utf8FromLatin1(typed, count);
}

void TextInput::Forget(::Window window) {
  auto it = contexts_.find(window);
  if (it == contexts_.end()) return;
  XDestroyIC(it->second);
  // Left in the map, the context would be destroyed a second time by the destructor.
  contexts_.erase(it);
}

}  // namespace win16::x11
