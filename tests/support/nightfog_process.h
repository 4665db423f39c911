// Runs the real nightfog executable headless in a sandbox of its own: a Windows
// directory holding control.ini, a script of input, and the trace it leaves.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace nightfog_test {

// A temporary folder with the Windows directory inside; removed with the object.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Root() const { return root_; }
  std::string WindowsDirectory() const { return root_ + "/windows"; }
  std::string SettingsPath() const { return WindowsDirectory() + "/control.ini"; }
  void WriteSettings(const std::string& bytes) const;
  std::optional<std::string> ReadSettings() const;

 private:
  std::string root_;
};

struct RunOptions {
  std::string commandLine = "";  // what follows the launcher options; split at blanks
  std::string script = "";       // input events; none when empty
  int frames = 0;           // --frames; none when 0
  bool trace = true;        // --trace into the sandbox
  std::string snapshot = "";     // --snapshot path; none when empty
  std::vector<std::string> launcherOptions = {};
  std::optional<uid_t> user = std::nullopt;  // run as this user
  std::string tag = "";            // tells apart the files of runs that overlap in one sandbox
  std::optional<size_t> memoryLimit = std::nullopt;  // bytes of data the run may have
  std::optional<size_t> fileSizeLimit = std::nullopt;  // bytes any file it writes may have
};

struct RunResult {
  bool exited = false;  // false: killed by a signal or by the time limit
  int status = -1;
  std::string output;
  std::string errorOutput;
  std::string trace;

  // Frames drawn: every frame tick draws one Rectangle.
  int Frames() const;
  // The Rectangle, Polyline and SetPixel lines, in order.
  std::vector<std::string> DrawingLines() const;
};

RunResult RunNightfog(const Sandbox& sandbox, const RunOptions& options);

// Starts nightfog without waiting for it; FinishNightfog waits (or kills it after the
// time limit) and collects what it left.
std::unique_ptr<ChildProcess> StartNightfog(const Sandbox& sandbox, const RunOptions& options);
RunResult FinishNightfog(const Sandbox& sandbox, const RunOptions& options,
                         std::unique_ptr<ChildProcess> run);

// The standard output of nightfog-scene with these arguments.
std::string RunSceneTool(const std::vector<std::string>& arguments);
// nightfog-scene's status, standard error and, as the trace, its standard output.
RunResult RunSceneToolProcess(const std::vector<std::string>& arguments,
                              std::optional<size_t> fileSizeLimit = std::nullopt);

std::vector<std::string> DrawingLinesOf(const std::string& trace);

}  // namespace nightfog_test
