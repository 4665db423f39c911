// The program's own C runtime, linked into the module as a Win16 program's runtime
// was: its random generator must not be the host library's, whose sequence differs.
#pragma once

namespace crt {

// seed = seed * 214013 + 2531011 (32-bit, wrapping), result bits 16..30; seed starts at 1.
int rand();
// Only tests reseed; the program never does.
void srand(unsigned seed);

}  // namespace crt
