#include <unistd.h>

#include <cstring>
#include <string>

#include "win16/kernel/fatal.h"
#include "win16/kernel/kernel.h"

namespace win16 {
FatalMessageBoxProc fatalMessageBox = nullptr;
}  // namespace win16

namespace {

constexpr int kFatalExitStatus = 3;
constexpr char kPrefix[] = "nightfog: ";

// write(2) straight to the descriptor: stdio buffers may be in any state here.
void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      return;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void FatalAppExit(UINT /*action*/, LPCSTR message) {
  const char* text = message != nullptr ? message : "";
  WriteAll(STDERR_FILENO, kPrefix + std::string(text) + "\n");
  // A box that fails fatally itself must not show another box.
  static bool showingBox = false;
  if (win16::fatalMessageBox != nullptr && !showingBox) {
    showingBox = true;
    win16::fatalMessageBox(text);
  }
  // No destructors, no atexit handlers: the program's state is not to be trusted.
  ::_exit(kFatalExitStatus);
}
