// Windows virtual-key codes that types.h does not name, because no program of ours
// uses them; the drivers' key maps give them all the same.
#pragma once

#include <cstdint>

namespace win16::virtual_keys {

constexpr uint16_t kPause = 0x13, kCapital = 0x14, kPrior = 0x21, kNext = 0x22,
                   kSnapshot = 0x2C, kInsert = 0x2D, kLWin = 0x5B, kRWin = 0x5C, kApps = 0x5D,
                   kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B, kSubtract = 0x6D,
                   kDecimal = 0x6E, kDivide = 0x6F, kNumLock = 0x90, kScroll = 0x91,
                   kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD,
                   kOemPeriod = 0xBE, kOemSlash = 0xBF, kOemBackquote = 0xC0,
                   kOemLBracket = 0xDB, kOemBackslash = 0xDC, kOemRBracket = 0xDD,
                   kOemQuote = 0xDE;

}  // namespace win16::virtual_keys
