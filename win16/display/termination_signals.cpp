#include "win16/display/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace win16 {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t unreported = 0;
bool installed = false;
// The self-pipe: the handler writes a byte, the wait polls the read end.
int wakePipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
  // The interrupted code may be about to read errno; a failed write (a full pipe) must
  // not change it under it.
  const int savedErrno = errno;
  caughtSignal = signal;
  unreported = 1;
  if (wakePipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(wakePipe[1], &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

void InstallTerminationHandlers() {
  if (installed) return;
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait must return so that the loop sees the signal.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A hangup (the terminal or the session going) ends the run as cleanly, unless the
  // program was started to ignore it (nohup).
  struct sigaction hangup = {};
  if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN) {
    sigaction(SIGHUP, &action, nullptr);
  }
  installed = true;
}

int CaughtTerminationSignal() { return caughtSignal; }

bool TakeTerminationRequest() {
  if (!unreported) return false;
  unreported = 0;
  char drain[16];
  while (wakePipe[0] >= 0 && read(wakePipe[0], drain, sizeof drain) > 0) {
  }
  return true;
}

int TerminationWakeDescriptor() { return wakePipe[0]; }

void ReRaiseTerminationSignal() {
  int signal = caughtSignal;
  if (signal == 0) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace win16
