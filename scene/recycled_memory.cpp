#include "scene/recycled_memory.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KEEP_AWAY(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define HAND_OUT(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KEEP_AWAY(block, size) ((void)(block), (void)(size))
#define HAND_OUT(block, size) ((void)(block), (void)(size))
#endif

namespace recycled_memory {
namespace {

// Sizes are kept in steps of one alignment unit; larger blocks go straight to the heap.
constexpr std::size_t kStep = alignof(std::max_align_t);
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kStep;

// A kept block holds the link to the next kept block of its size.
struct Kept {
  Kept* next;
};

Kept* kept[kClasses + 1] = {};

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Take(std::size_t size) noexcept {
  const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
  if (sizeClass > kClasses) return std::malloc(size);
  if (Kept* block = kept[sizeClass]) {
    HAND_OUT(block, sizeClass * kStep);
    kept[sizeClass] = block->next;
    return block;
  }
  // Each block is a heap block of its own, so a leak checker still sees a lost object.
  return std::malloc(sizeClass * kStep);
}

void Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
  if (sizeClass > kClasses) {
    std::free(block);
    return;
  }
  Kept* link = static_cast<Kept*>(block);
  link->next = kept[sizeClass];
  kept[sizeClass] = link;
  // Unreadable while kept, so a use after free is still caught.
  KEEP_AWAY(block, sizeClass * kStep);
}

}  // namespace recycled_memory
