// The glyphs of the "System" font, built into the layer: every character code page 932
// can name, cut from the unifont package's hex font files when building (win16/fonts),
// so that no font file is needed, or read, at run time. The web build reads cut files
// instead (glyphs.h).
#pragma once

#include "win16/gdi/glyph.h"

namespace win16::gdi {

// Null when the font has no glyph for the code point.
const Glyph* SystemFontGlyph(char32_t code);

}  // namespace win16::gdi
