// Surfaces to and from PNG files (screenshots, golden images in tests).
#pragma once

#include <string>

#include "win16/gdi/surface.h"

namespace win16 {

// Writes the surface as an 8-bit RGB PNG, as a whole file (see WriteWholeFile); false,
// with the reason in *why when given, when the file cannot be written.
bool WritePng(const Surface& surface, const char* path, std::string* why = nullptr);
// Reads any PNG into out (alpha is dropped); false, with out unchanged, on failure.
bool ReadPng(const char* path, Surface* out);

}  // namespace win16
