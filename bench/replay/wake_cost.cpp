// The cost of one wake-up of a program that sleeps between frames, counted from inside
// with the time-stamp counter, so that it is exact where the scheduler's account of a
// 20 frames/s client (a few ms a second) drowns in this machine's noise. Preloaded into
// nightfog or bench_replay_client by bench/wake_cost.sh:
//
//   LD_PRELOAD=libbench_wake_cost.so WAKE_COST_OUT=FILE PROGRAM...
//
// A wake starts when a blocking wait returns: poll with a timeout (but not Xlib's wait
// for a writable socket, which returns at once) or clock_nanosleep. Until the next such
// wait the counter splits the time into the program's own (user space) and the system
// calls it makes on the way (poll without waiting, writev, recvmsg). After
// WAKE_COST_SKIP wakes (default 50: start-up and the first frames) it counts
// WAKE_COST_WAKES wakes (default 200) and appends one line to FILE:
//
//   wakes N user_ticks U syscall_ticks S ticks_per_us T
//
// U and S are means per wake, in counter ticks; T converts them to microseconds.
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <x86intrin.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

long Setting(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (!text) return fallback;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? value : fallback;
}

struct Account {
  long skip = Setting("WAKE_COST_SKIP", 50);     // wakes still to leave out
  long wanted = Setting("WAKE_COST_WAKES", 200);
  long wakes = 0;
  bool awake = false;
  bool reported = false;
  uint64_t mark = 0;  // the last change between own time and a system call
  uint64_t user = 0;
  uint64_t syscalls = 0;
  uint64_t firstTick = 0;
  timespec firstTime{};
};

Account account;

double TicksPerMicrosecond() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ticks = __rdtsc() - account.firstTick;
  const double us = static_cast<double>(now.tv_sec - account.firstTime.tv_sec) * 1e6 +
                    static_cast<double>(now.tv_nsec - account.firstTime.tv_nsec) / 1e3;
  return us > 0 ? static_cast<double>(ticks) / us : 0.0;
}

void Report() {
  account.reported = true;
  const char* path = std::getenv("WAKE_COST_OUT");
  if (!path) return;
  FILE* out = std::fopen(path, "a");
  if (!out) return;
  const double wakes = static_cast<double>(account.wakes);
  std::fprintf(out, "wakes %ld user_ticks %.0f syscall_ticks %.0f ticks_per_us %.1f\n",
               account.wakes, static_cast<double>(account.user) / wakes,
               static_cast<double>(account.syscalls) / wakes, TicksPerMicrosecond());
  std::fclose(out);
}

// Own time ends where a system call begins.
uint64_t Enter() {
  const uint64_t now = __rdtsc();
  if (account.awake) account.user += now - account.mark;
  return now;
}

void Leave(uint64_t entered, bool waited) {
  const uint64_t now = __rdtsc();
  account.mark = now;
  if (!waited) {
    if (account.awake) account.syscalls += now - entered;
    return;
  }
  if (account.reported) {
    account.awake = false;
    return;
  }
  if (account.skip > 0) {
    --account.skip;
    account.awake = false;
    if (account.skip == 0) {
      account.firstTick = now;
      clock_gettime(CLOCK_MONOTONIC, &account.firstTime);
    }
    return;
  }
  if (account.awake && ++account.wakes == account.wanted) {
    Report();
    account.awake = false;
    return;
  }
  account.awake = true;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int poll(pollfd* fds, nfds_t count, int timeout) {
  static auto next = Next<int (*)(pollfd*, nfds_t, int)>("poll");
  // Xlib waits for a writable socket with no timeout; it does not sleep.
  const bool waits = timeout != 0 && !(count == 1 && (fds[0].events & POLLOUT) != 0);
  const uint64_t entered = Enter();
  const int result = next(fds, count, timeout);
  Leave(entered, waits);
  return result;
}

int clock_nanosleep(clockid_t clock, int flags, const timespec* request, timespec* remain) {
  static auto next = Next<int (*)(clockid_t, int, const timespec*, timespec*)>("clock_nanosleep");
  const uint64_t entered = Enter();
  const int result = next(clock, flags, request, remain);
  Leave(entered, true);
  return result;
}

ssize_t writev(int fd, const iovec* vector, int count) {
  static auto next = Next<ssize_t (*)(int, const iovec*, int)>("writev");
  const uint64_t entered = Enter();
  const ssize_t result = next(fd, vector, count);
  Leave(entered, false);
  return result;
}

ssize_t recvmsg(int fd, msghdr* message, int flags) {
  static auto next = Next<ssize_t (*)(int, msghdr*, int)>("recvmsg");
  const uint64_t entered = Enter();
  const ssize_t result = next(fd, message, flags);
  Leave(entered, false);
  return result;
}

}  // extern "C"
