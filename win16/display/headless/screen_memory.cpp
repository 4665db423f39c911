#include "win16/display/headless/screen_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace win16::headless {
namespace {

constexpr uint64_t kMiB = 1ull << 20;
constexpr uint64_t kGiB = 1ull << 30;

void Lower(std::optional<uint64_t>& least, uint64_t candidate) {
  least = least ? std::min(*least, candidate) : candidate;
}

// A field of /proc/self/status, in kB there: what the process already has.
uint64_t InUse(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    std::istringstream fields(line);
    std::string key;
    uint64_t kilobytes = 0;
    if (fields >> key >> kilobytes && key == field) return kilobytes * 1024;
  }
  return 0;
}

// The limit counts what the process has already; only the rest is still to be had.
void LowerByLimit(std::optional<uint64_t>& least, int resource, const char* usedField) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
    const uint64_t used = InUse(usedField);
    Lower(least, cap > used ? cap - used : 0);
  }
}

// MemAvailable and SwapFree of /proc/meminfo, in kB there.
void LowerByMachine(std::optional<uint64_t>& least) {
  std::ifstream meminfo("/proc/meminfo");
  std::optional<uint64_t> available;
  uint64_t swapFree = 0;
  for (std::string line; std::getline(meminfo, line);) {
    std::istringstream fields(line);
    std::string key;
    uint64_t kilobytes = 0;
    if (!(fields >> key >> kilobytes)) continue;
    if (key == "MemAvailable:") available = kilobytes * 1024;
    if (key == "SwapFree:") swapFree = kilobytes * 1024;
  }
  if (available) Lower(least, *available + swapFree);
}

// A memory-limited control group (version 2) as the process sees it.
void LowerByControlGroup(std::optional<uint64_t>& least) {
  uint64_t max = 0;
  uint64_t current = 0;
  std::ifstream maxFile("/sys/fs/cgroup/memory.max");
  std::ifstream currentFile("/sys/fs/cgroup/memory.current");
  if (maxFile >> max && currentFile >> current) Lower(least, max > current ? max - current : 0);
}

std::string Amount(uint64_t bytes) {
  char text[32];
  if (bytes >= kGiB) {
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / kGiB);
  } else {
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / kMiB);
  }
  return text;
}

}  // namespace

uint64_t BytesPerPixel(const ScreenUse& use) {
  return kScreenBytesPerPixel + (use.snapshot ? kSnapshotBytesPerPixel : 0) +
         (use.recording ? kRecordingBytesPerPixel : 0);
}

uint64_t ScreenBytes(int16_t width, int16_t height, const ScreenUse& use) {
  return static_cast<uint64_t>(std::max<int16_t>(width, 0)) * static_cast<uint64_t>(std::max<int16_t>(height, 0)) *
         BytesPerPixel(use);
}

std::optional<uint64_t> ObtainableBytes() {
  std::optional<uint64_t> least;
  LowerByLimit(least, RLIMIT_DATA, "VmData:");
  LowerByLimit(least, RLIMIT_AS, "VmSize:");
  LowerByControlGroup(least);
  LowerByMachine(least);
  return least;
}

bool ScreenFits(int16_t width, int16_t height, std::optional<uint64_t> obtainable, std::string* why,
                const ScreenUse& use) {
  const uint64_t needed = ScreenBytes(width, height, use);
  // What scales with the screen is counted; what does not is small, and a size is refused
  // only where it certainly cannot be had. A run that still runs out ends on the fatal path.
  if (!obtainable || needed <= *obtainable) return true;
  *why = "a headless screen of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
         Amount(needed) + " (" + std::to_string(BytesPerPixel(use)) +
         " bytes a pixel), more than the " + Amount(*obtainable) + " this run can have; choose a smaller size";
  return false;
}

}  // namespace win16::headless
