/*
 * Compares each failed save with the path and time of the last one, and passes only the start of a
 * burst on to standard error and the box procedure.
 */
#include "win16/kernel/profile_failure.h"

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace win16 {

ProfileFailureBoxProc profileFailureBox = nullptr;

namespace {

// Writes closer together than this are one burst.
constexpr auto kBurst = std::chrono::seconds(1);

}  // namespace

void ReportProfileWriteFailure(const std::string& path, const std::string& reason) {
  static std::string lastPath;
  static std::chrono::steady_clock::time_point lastReport;
  const auto now = std::chrono::steady_clock::now();
  if (path == lastPath && now - lastReport < kBurst) {
    // Held-back failures restart the second too: for one path at 0, 0.8 and 1.6 s, only the first
    // is reported.
    lastReport = now;
    return;
  }
  lastPath = path;
  lastReport = now;
  const std::string text = "The settings cannot be saved in " + path + ": " + reason + ".";
  std::fprintf(stderr, "%s: cannot save the settings in %s: %s\n", program_invocation_short_name,
               path.c_str(), reason.c_str());
  if (profileFailureBox != nullptr) {
    // The text dies when this function returns, so the procedure must not keep the pointer.
    profileFailureBox(text.c_str());
  }
}

}  // namespace win16
