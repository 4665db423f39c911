#include "win16/display/headless/screen_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace win16::headless {
namespace {

// Room for everything else a run allocates beside its screen.
constexpr uint64_t kOtherBytes = 64ull << 20;
constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;

void Lower(std::optional<uint64_t>& least, uint64_t candidate) {
  least = least ? std::min(*least, candidate) : candidate;
}

void LowerByLimit(std::optional<uint64_t>& least, int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    Lower(least, static_cast<uint64_t>(limit.rlim_cur));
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

std::string GiB(uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / kBytesPerGiB);
  return text;
}

}  // namespace

uint64_t ScreenBytes(int16_t width, int16_t height) {
  return static_cast<uint64_t>(std::max<int16_t>(width, 0)) * static_cast<uint64_t>(std::max<int16_t>(height, 0)) *
         kScreenBytesPerPixel;
}

std::optional<uint64_t> ObtainableBytes() {
  std::optional<uint64_t> least;
  LowerByLimit(least, RLIMIT_DATA);
  LowerByLimit(least, RLIMIT_AS);
  LowerByControlGroup(least);
  LowerByMachine(least);
  return least;
}

bool ScreenFits(int16_t width, int16_t height, std::optional<uint64_t> obtainable, std::string* why) {
  const uint64_t needed = ScreenBytes(width, height);
  if (!obtainable || needed + kOtherBytes <= *obtainable) return true;
  *why = "a headless screen of " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
         GiB(needed) + " (" + std::to_string(kScreenBytesPerPixel) +
         " bytes a pixel), more than the " + GiB(*obtainable) + " this run can have; choose a smaller size";
  return false;
}

}  // namespace win16::headless
