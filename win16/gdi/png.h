// Surfaces to and from PNG files (screenshots, golden images in tests).
#pragma once

#include "win16/gdi/surface.h"

namespace win16 {

// Writes the surface as an 8-bit RGB PNG; false when the file cannot be written.
bool WritePng(const Surface& surface, const char* path);
// Reads any PNG into out (alpha is dropped); false, with out unchanged, on failure.
bool ReadPng(const char* path, Surface* out);

}  // namespace win16
