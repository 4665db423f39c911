// Blocks for the scene's small objects, kept when freed and handed out again. Every
// frame tick makes and frees the same objects (the frame's eye and a clone per node,
// the recorded primitives and their points), so after the first frames the tick asks
// the heap for nothing.
#pragma once

#include <cstddef>
#include <new>

namespace recycled_memory {

// A block of at least size bytes, aligned for any object; null when memory runs out.
void* Take(std::size_t size) noexcept;
// Gives back a block that Take returned for the same size.
void Give(void* block, std::size_t size) noexcept;

}  // namespace recycled_memory

// The allocation functions of a class whose objects come from recycled memory. A
// virtual destructor passes the size of the object's own class.
#define RECYCLED_MEMORY_ALLOCATION                                                      \
  static void* operator new(std::size_t size) {                                        \
    if (void* block = recycled_memory::Take(size)) return block;                       \
    throw std::bad_alloc();                                                            \
  }                                                                                    \
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {        \
    return recycled_memory::Take(size);                                                \
  }                                                                                    \
  static void* operator new(std::size_t, void* place) noexcept { return place; }       \
  static void operator delete(void* block, std::size_t size) noexcept {                \
    recycled_memory::Give(block, size);                                                \
  }
