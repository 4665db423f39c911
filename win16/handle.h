// Handles of the STRICT kind: each handle type is its own 16-bit type, so that an HDC
// does not pass where an HWND is wanted. As Windows' STRICT headers allow, every handle
// widens to HANDLE and every GDI object to HGDIOBJ without a cast; the way back, and
// the way to and from a plain 16-bit number (a WPARAM, a window word), takes one.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace win16 {

// Which handle kinds widen to which: From is a kind of To.
template <typename From, typename To>
inline constexpr bool kWidens = false;

template <typename Kind>
class Handle {
 public:
  constexpr Handle() = default;
  // 0 (or NULL) is the null handle of every kind; any other number needs a cast.
  constexpr Handle(std::nullptr_t) {}
  constexpr explicit Handle(uint16_t value) : value_(value) {}
  // A wider handle back to this kind: HGDIOBJ to HPEN, HANDLE to HWND.
  template <typename Wider>
    requires kWidens<Kind, Wider>
  constexpr explicit Handle(Handle<Wider> wider) : value_(static_cast<uint16_t>(wider)) {}

  template <typename Wider>
    requires kWidens<Kind, Wider>
  constexpr operator Handle<Wider>() const {
    return Handle<Wider>(value_);
  }
  constexpr explicit operator uint16_t() const { return value_; }
  constexpr explicit operator bool() const { return value_ != 0; }

  friend constexpr bool operator==(const Handle&, const Handle&) = default;
  friend constexpr auto operator<=>(const Handle&, const Handle&) = default;

 private:
  uint16_t value_ = 0;
};

// The number a handle stands for, where the layer keeps its tables.
template <typename Kind>
constexpr uint16_t HandleValue(Handle<Kind> handle) {
  return static_cast<uint16_t>(handle);
}

}  // namespace win16

template <typename Kind>
struct std::hash<win16::Handle<Kind>> {
  size_t operator()(win16::Handle<Kind> handle) const noexcept {
    return std::hash<uint16_t>()(static_cast<uint16_t>(handle));
  }
};
