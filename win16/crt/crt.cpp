/*
 * Keeps one process-wide seed that rand advances and srand replaces.
 */
#include "win16/crt/crt.h"

#include <cstdint>

namespace crt {
namespace {
uint32_t seed = 1;
}

int rand() {
  seed = seed * 214013u + 2531011u;
  // From seed 1 the step gives 2745024, so the first result is 41.
  return static_cast<int>((seed >> 16) & 0x7FFF);
}

void srand(unsigned newSeed) { seed = newSeed; }

}  // namespace crt
