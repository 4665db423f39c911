// A window's pixels in memory shared with the compositor (wl_shm), in the screen's own
// layout (0x00RRGGBB, XRGB8888), so that showing the screen is copying rows. The
// compositor reads a buffer from the commit that attaches it until it releases it;
// until then the buffer is busy and is not written.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>

namespace win16::wayland {

class ShmBuffer {
 public:
  // Null with the reason when the memory cannot be had.
  static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height, std::string* error);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t* Row(int y) { return pixels_ + static_cast<size_t>(y) * width_; }
  wl_buffer* Buffer() const { return buffer_; }

  bool Busy() const { return busy_; }
  void Attached() { busy_ = true; }

 private:
  ShmBuffer() = default;
  static void OnRelease(void* data, wl_buffer*);

  int width_ = 0;
  int height_ = 0;
  size_t bytes_ = 0;
  uint32_t* pixels_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  bool busy_ = false;
};

}  // namespace win16::wayland
