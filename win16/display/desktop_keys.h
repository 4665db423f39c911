// Windows virtual-key codes that a desktop keyboard has and types.h does not name,
// because nothing in the saver uses them; shared by the desktop displays' key maps.
#pragma once

#include <cstdint>

namespace win16 {

// Keys Windows has no code for come as kUnmappedKey: still a key press, so that any
// key dismisses the saver.
constexpr uint16_t kUnmappedKey = 0xFF;

constexpr uint16_t kVkPause = 0x13, kVkCapital = 0x14, kVkPrior = 0x21, kVkNext = 0x22,
                   kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkLWin = 0x5B, kVkRWin = 0x5C,
                   kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B,
                   kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkNumLock = 0x90,
                   kVkScroll = 0x91, kVkOemSemicolon = 0xBA, kVkOemPlus = 0xBB,
                   kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE,
                   kVkOemSlash = 0xBF, kVkOemBackquote = 0xC0, kVkOemLBracket = 0xDB,
                   kVkOemBackslash = 0xDC, kVkOemRBracket = 0xDD, kVkOemQuote = 0xDE;

}  // namespace win16
