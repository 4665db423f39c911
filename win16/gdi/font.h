// The glyphs of the "System" font: 8x16 cells for half-width characters and 16x16 for
// full-width ones, read from the hex font files of the unifont package.
#pragma once

#include <string>

namespace win16 {

// Where the font files are looked for (default /usr/share/unifont); for tests and for
// a launcher that wants another place. Takes effect before the first text is drawn.
void SetFontDirectory(const std::string& directory);

// For a launcher whose font files are still on their way (a page fetches them while
// the program starts): wait returns once they are there, and is called before they
// are first read.
void SetFontFilesWait(void (*wait)());

// Checks, and loads, the font files. On failure message reads
// "<program>: font file <path> not found" (or says why it cannot be read); a launcher
// calls this at start-up so that a missing file is reported before any window appears.
bool LoadFontFiles(std::string* message);

}  // namespace win16
