/*
 * Puts anonymous memory behind a wl_buffer, so that client and compositor see the same pixels and
 * none travel through the socket. Create acquires the file, the mapping and the buffer in turn,
 * and the destructor gives back whichever of the last two were reached. OnRelease, run while
 * events are dispatched, ends the busy state that Attached begins.
 */
#include "win16/drivers/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win16/kernel/unique_fd.h"

namespace win16::wayland {

constexpr int kBytesPerPixel = 4;

void ShmBuffer::OnRelease(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height,
                                             std::string* error) {
  std::unique_ptr<ShmBuffer> result(new ShmBuffer());
  result->width_ = width;
  result->height_ = height;
  int stride = width * kBytesPerPixel;
  // Widened before the multiplication by the height, so the product is not formed in int: 800x600
  // has a stride of 3200 and takes 1920000 bytes.
  result->bytes_ = static_cast<size_t>(stride) * height;
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  UniqueFd fd(memfd_create("win16-window", MFD_CLOEXEC));
  if (!fd.valid() || ftruncate(fd.get(), static_cast<off_t>(result->bytes_)) != 0) {
    *error = "cannot make a window buffer of " + size + ": " + std::strerror(errno);
    return nullptr;
  }
  void* memory = mmap(nullptr, result->bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  if (memory == MAP_FAILED) {
    *error = "cannot map a window buffer of " + size + ": " + std::strerror(errno);
    return nullptr;
  }
  result->pixels_ = static_cast<uint32_t*>(memory);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd.get(), static_cast<int32_t>(result->bytes_));
  result->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory; neither the pool nor the descriptor is needed.
  wl_shm_pool_destroy(pool);
  fd.Reset();
  // libwayland keeps both the table's address and the data pointer, so the table is static and the
  // object must stay where it was allocated.
  static const wl_buffer_listener kListener = {OnRelease};
  wl_buffer_add_listener(result->buffer_, &kListener, result.get());
  return result;
}

ShmBuffer::~ShmBuffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (pixels_) munmap(pixels_, bytes_);
}

}  // namespace win16::wayland
