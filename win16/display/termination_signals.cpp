#include "win16/display/termination_signals.h"

#include <csignal>

namespace win16 {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t unreported = 0;
bool installed = false;

void OnTerminationSignal(int signal) {
  caughtSignal = signal;
  unreported = 1;
}

}  // namespace

void InstallTerminationHandlers() {
  if (installed) return;
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking wait must return so that the loop sees the signal.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  installed = true;
}

int CaughtTerminationSignal() { return caughtSignal; }

bool TakeTerminationRequest() {
  if (!unreported) return false;
  unreported = 0;
  return true;
}

void ReRaiseTerminationSignal() {
  int signal = caughtSignal;
  if (signal == 0) return;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace win16
