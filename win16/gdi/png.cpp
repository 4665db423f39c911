/*
 * Turns a Surface into a PNG and back with libpng's simplified API, through a packed buffer of
 * three bytes per pixel. Surface pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0
 * to 7. Both directions finish the conversion before they touch their result, the file or the
 * output surface.
 */
#include "win16/gdi/png.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "win16/kernel/output_file.h"

namespace win16 {

bool WritePng(const Surface& surface, const char* path, std::string* why) {
  std::string ignored;
  if (why == nullptr) why = &ignored;
  if (!path || surface.width <= 0 || surface.height <= 0) {
    *why = "no picture to write";
    return false;
  }
  // Sized from width and height but filled by pixels.size(), so the two must agree. Pixel
  // 0x00112233 becomes the bytes 11, 22, 33.
  std::vector<uint8_t> rgb(static_cast<size_t>(surface.width) * surface.height * 3);
  for (size_t i = 0; i < surface.pixels.size(); ++i) {
    const uint32_t p = surface.pixels[i];
    rgb[i * 3] = static_cast<uint8_t>(p >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(p);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.width);
  image.height = static_cast<png_uint_32>(surface.height);
  image.format = PNG_FORMAT_RGB;
  // Encoded in memory first: the library's own file writing removes the file on failure,
  // whatever stood there.
  png_alloc_size_t size = 0;
  // This first pass only measures: it sets size to the bytes needed, and the second pass writes
  // into a buffer of that size.
  bool ok = png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr) != 0;
  std::string bytes(ok ? size : 0, '\0');
  ok = ok && png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok) {
    *why = "the picture could not be encoded";
    return false;
  }
  bytes.resize(size);
  return WriteWholeFile(path, bytes, why);
}

bool ReadPng(const char* path, Surface* out) {
  if (!path || !out) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return false;
  // A Surface takes its sides as int16_t, so a larger picture is refused before any buffer is made
  // for it.
  constexpr png_uint_32 kMaxSide = std::numeric_limits<int16_t>::max();
  if (image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return false;
  }
  // Set after the header is read and before PNG_IMAGE_SIZE, which works out the buffer from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A black background stands in for transparency.
  png_color background{0, 0, 0};
  if (!png_image_finish_read(&image, &background, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Resized only once decoding has succeeded, which keeps out unchanged on every failure above.
  out->Resize(static_cast<int16_t>(image.width), static_cast<int16_t>(image.height));
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    out->pixels[i] = (static_cast<uint32_t>(rgb[i * 3]) << 16) |
                     (static_cast<uint32_t>(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
  }
  return true;
}

}  // namespace win16
