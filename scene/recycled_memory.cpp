#include "scene/recycled_memory.h"

#include <cstdlib>

// Under the address sanitizer every block goes back to the heap, so that a use after
// free and a leak are still found where they are made.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycles = false;
#else
constexpr bool kRecycles = true;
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
  if (!kRecycles || sizeClass > kClasses) return std::malloc(size == 0 ? 1 : size);
  if (Kept* block = kept[sizeClass]) {
    kept[sizeClass] = block->next;
    return block;
  }
  // Each block is a heap block of its own, so a leak checker still sees a lost object.
  return std::malloc(sizeClass * kStep);
}

void Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t sizeClass = ClassOf(size == 0 ? 1 : size);
  if (!kRecycles || sizeClass > kClasses) {
    std::free(block);
    return;
  }
  Kept* link = static_cast<Kept*>(block);
  link->next = kept[sizeClass];
  kept[sizeClass] = link;
}

}  // namespace recycled_memory
