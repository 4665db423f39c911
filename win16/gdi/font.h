// The glyphs of the "System" font: 8x16 cells for half-width characters and 16x16 for
// full-width ones. The native build has them built in (system_font.h); a page reads
// them from the hex font files it is served (glyphs.h).
#pragma once

namespace win16 {

// For a launcher whose font files are still on their way (a page fetches them while
// the program starts): wait returns once they are there, and is called before they
// are first read. Nothing waits where the glyphs are built in.
void SetFontFilesWait(void (*wait)());

}  // namespace win16
