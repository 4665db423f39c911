// The page's file systems (and Emscripten's C library) keep no extended attributes: a
// file replaced there has none to carry over, as on a disk that does not support them.
#include <sys/xattr.h>

#include <cerrno>

namespace {

int Unsupported() {
  errno = ENOTSUP;
  return -1;
}

}  // namespace

extern "C" {

ssize_t listxattr(const char*, char*, size_t) { return Unsupported(); }
ssize_t getxattr(const char*, const char*, void*, size_t) { return Unsupported(); }
int fsetxattr(int, const char*, const void*, size_t, int) { return Unsupported(); }
int fremovexattr(int, const char*) { return Unsupported(); }

}
