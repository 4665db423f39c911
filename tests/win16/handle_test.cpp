// Handles of the STRICT kind: what the compiler lets pass where, and what a handle still
// is at run time (a 16-bit number the layer keys its tables by).
#include <gtest/gtest.h>

#include <type_traits>
#include <unordered_set>

#include "win16/windows.h"

namespace {

template <typename From, typename To>
constexpr bool kPasses = std::is_convertible_v<From, To>;
template <typename From, typename To>
constexpr bool kCasts = std::is_constructible_v<To, From>;

static_assert(sizeof(HANDLE) == 2 && sizeof(HWND) == 2 && sizeof(HDC) == 2 &&
              sizeof(HGDIOBJ) == 2 && sizeof(HPEN) == 2 && sizeof(HBRUSH) == 2 &&
              sizeof(HFONT) == 2 && sizeof(HINSTANCE) == 2 && sizeof(HMENU) == 2 &&
              sizeof(HICON) == 2 && sizeof(HCURSOR) == 2 && sizeof(HTASK) == 2);
// One kind never passes for another, not even with a cast.
static_assert(!kPasses<HDC, HWND> && !kPasses<HWND, HDC> && !kPasses<HPEN, HBRUSH>);
static_assert(!kCasts<HDC, HWND> && !kCasts<HPEN, HBRUSH> && !kCasts<HMENU, HICON>);
static_assert(!std::is_invocable_v<decltype(&IsWindow), HDC>);
static_assert(!std::is_invocable_v<decltype(&ReleaseDC), HDC, HWND>, "arguments swapped");
// GDI objects widen to HGDIOBJ and every handle to HANDLE; the way back takes a cast.
static_assert(kPasses<HPEN, HGDIOBJ> && kPasses<HBRUSH, HGDIOBJ> && kPasses<HFONT, HGDIOBJ>);
static_assert(!kPasses<HDC, HGDIOBJ> && !kPasses<HWND, HGDIOBJ>);
static_assert(kPasses<HWND, HANDLE> && kPasses<HGDIOBJ, HANDLE> && kPasses<HPEN, HANDLE>);
static_assert(!kPasses<HGDIOBJ, HPEN> && kCasts<HGDIOBJ, HPEN> && kCasts<HANDLE, HWND>);
// Numbers: 0 is the null handle of every kind; a WPARAM or a window word needs a cast
// either way, as (HDC)wParam and (WPARAM)hwnd do in a Windows program.
static_assert(kPasses<decltype(nullptr), HWND> && !kPasses<WORD, HWND> && !kPasses<HWND, WPARAM>);
static_assert(kCasts<WPARAM, HDC> && kCasts<HWND, WPARAM>);
static_assert(std::is_same_v<HMODULE, HINSTANCE>, "a module handle serves as an instance");

TEST(Handle, IsTheNumberItWasMadeFromAndZeroIsNull) {
  constexpr HWND window(0x1234);
  static_assert(static_cast<WPARAM>(window) == 0x1234 && win16::HandleValue(window) == 0x1234);
  HWND none = 0;
  EXPECT_FALSE(none);
  EXPECT_TRUE(window);
  EXPECT_TRUE(none == 0);
  EXPECT_TRUE(window != 0);
  EXPECT_TRUE(HWND(0x1233) < window);
  HPEN pen(0x2000);
  HGDIOBJ object = pen;
  EXPECT_EQ(HPEN(object), pen) << "widening and the cast back keep the number";
  EXPECT_EQ(HANDLE(object), HANDLE(pen));
}

TEST(Handle, KeysHashedTables) {
  std::unordered_set<HWND> windows = {HWND(0x100), HWND(0x101), HWND(0x100)};
  EXPECT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows.count(HWND(0x101)), 1u);
  EXPECT_EQ(windows.count(HWND(0x102)), 0u);
}

}  // namespace
