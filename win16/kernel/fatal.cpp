#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "win16/kernel/exit_status.h"
#include "win16/kernel/fatal.h"
#include "win16/kernel/kernel.h"

namespace win16 {
FatalMessageBoxProc fatalMessageBox = nullptr;
}  // namespace win16

namespace {

// write(2) straight to the descriptor: stdio buffers may be in any state here. Nothing
// is allocated, since the exit may be for want of memory.
void WriteAll(int fd, const char* text) {
  size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t n = ::write(fd, text, left);
    if (n <= 0) {
      return;
    }
    text += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void FatalAppExit(UINT /*action*/, LPCSTR message) {
  const char* text = message != nullptr ? message : "";
  WriteAll(STDERR_FILENO, program_invocation_short_name);
  WriteAll(STDERR_FILENO, ": ");
  WriteAll(STDERR_FILENO, text);
  WriteAll(STDERR_FILENO, "\n");
  // A box that fails fatally itself must not show another box.
  static bool showingBox = false;
  if (win16::fatalMessageBox != nullptr && !showingBox) {
    showingBox = true;
    // The box needs memory too; without it the message on standard error must do.
    try {
      win16::fatalMessageBox(text);
    } catch (...) {
    }
  }
  // No destructors, no atexit handlers: the program's state is not to be trusted.
  ::_exit(win16::kExitFatal);
}
