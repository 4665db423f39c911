/*
 * Runs the nightfog program and the scene tool as child processes and gathers what they leave
 * behind. Arguments turns the options into a command line, Child into the settings of the process,
 * and Collect waits for the end and reads the output files. StartNightfog and FinishNightfog each
 * work out the file paths from the sandbox and the options' tag, so both must be given the same
 * ones.
 */
#include "tests/support/nightfog_process.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace nightfog_test {

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(120);
// The blank after each name keeps longer names out: "Polyline 1" matches, "PolylineTo 1" would
// not.
constexpr const char* kDrawingCalls[] = {"Rectangle ", "Polyline ", "SetPixel "};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Splits at white space only and knows no quotes: a "b c" gives the three words a, "b and c".
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The tag stands directly before the name: tag "x-" and "out.txt" give "x-out.txt". Runs that
// overlap in one sandbox need different tags, or they write to the same files.
std::string OutputPath(const Sandbox& sandbox, const RunOptions& options, const char* name) {
  return sandbox.Root() + "/" + options.tag + name;
}

// A run as another user executes a copy in the sandbox: the build folder may lie
// where only its owner can enter.
std::string Program(const Sandbox& sandbox, const RunOptions& options) {
  if (!options.user) return NIGHTFOG_EXE;
  std::string copy = OutputPath(sandbox, options, "nightfog");
  // A second run with the same tag finds the earlier copy, and copy_file would throw without
  // overwrite_existing.
  std::filesystem::copy_file(NIGHTFOG_EXE, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::group_exec |
                                         std::filesystem::perms::others_read |
                                         std::filesystem::perms::others_exec);
  return copy;
}

// A run as another user reaches the sandbox through a descriptor it inherits: the
// folders above the sandbox may be private to the test's user (a private TMPDIR).
constexpr int kSandboxFd = 10;
const std::string kInheritedSandbox = "/proc/self/fd/" + std::to_string(kSandboxFd);

// Changes only words that begin with the sandbox's path: with the root /tmp/nightfog-abc,
// /tmp/nightfog-abc/trace.txt becomes /proc/self/fd/10/trace.txt. The process that opens the path
// resolves /proc/self, so it works only in the child.
std::string AsSeenByTheRun(const Sandbox& sandbox, const RunOptions& options, std::string word) {
  if (options.user && word.starts_with(sandbox.Root())) {
    word = kInheritedSandbox + word.substr(sandbox.Root().size());
  }
  return word;
}

std::vector<std::string> Arguments(const Sandbox& sandbox, const RunOptions& options) {
  std::vector<std::string> args = {Program(sandbox, options), "--headless", "--windir",
                                   sandbox.WindowsDirectory()};
  if (options.trace) args.insert(args.end(), {"--trace", OutputPath(sandbox, options, "trace.txt")});
  if (!options.script.empty()) {
    std::string script = OutputPath(sandbox, options, "script.txt");
    // Written by the test's own process, hence under the real path; only the argument is rewritten
    // further down.
    WriteFile(script, options.script);
    args.insert(args.end(), {"--script", script});
  }
  if (options.frames > 0) args.insert(args.end(), {"--frames", std::to_string(options.frames)});
  if (!options.snapshot.empty()) args.insert(args.end(), {"--snapshot", options.snapshot});
  args.insert(args.end(), options.launcherOptions.begin(), options.launcherOptions.end());
  for (const std::string& word : Words(options.commandLine)) args.push_back(word);
  // Comes last so that it covers every word, the program's path too. That one works because the
  // child execs only after Prepare has put the folder on kSandboxFd.
  for (std::string& word : args) word = AsSeenByTheRun(sandbox, options, word);
  return args;
}

// Filled by position in the calls below, so the order of the fields matters.
struct Limits {
  std::optional<uid_t> user;
  std::string sandbox = "";  // handed to a run as another user as kSandboxFd
  std::optional<size_t> memory;
  std::optional<size_t> fileSize;
};

// How a run is started: its output files, and the user and limits it runs with.
ChildOptions Child(const std::string& out, const std::string& err, const Limits& limits) {
  ChildOptions child{.outputFile = out, .errorFile = err, .user = limits.user,
                     .memoryLimit = limits.memory, .fileSizeLimit = limits.fileSize};
  // Without another user the real paths are used and no descriptor is handed over.
  if (limits.user) {
    child.inheritedFolder = limits.sandbox;
    child.inheritedFolderFd = kSandboxFd;
  }
  return child;
}

// What a run left, however it ended: killed after the time limit.
RunResult Collect(ChildProcess* child, const std::string& out, const std::string& err) {
  RunResult result;
  if (child && child->Finish(kTimeLimit) && child->ExitStatus()) {
    result.exited = true;
    result.status = *child->ExitStatus();
  }
  // Read only after Finish, when the process no longer writes, and also after a kill, so that a
  // failed test can show how far the run came.
  result.output = ReadFile(out);
  result.errorOutput = ReadFile(err);
  return result;
}

}  // namespace

Sandbox::Sandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-XXXXXX").string();
  // mkdtemp replaces the X's in pattern and makes the folder with mode 0700, which shuts other
  // users out.
  root_ = ::mkdtemp(pattern.data());
  // Runs as another user need to reach the folder.
  ::chmod(root_.c_str(), 0755);
  std::filesystem::create_directory(WindowsDirectory());
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  // remove_all cannot empty a folder its owner may not write to, so a test that took that right
  // away gets it restored here. Errors are dropped, as a destructor must not throw.
  std::filesystem::permissions(WindowsDirectory(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void Sandbox::WriteSettings(const std::string& bytes) const { WriteFile(SettingsPath(), bytes); }

std::optional<std::string> Sandbox::ReadSettings() const {
  // Tells a missing file (nullopt) from an empty one (an empty string), which ReadFile alone
  // cannot.
  if (!std::filesystem::exists(SettingsPath())) return std::nullopt;
  return ReadFile(SettingsPath());
}

std::vector<std::string> DrawingLinesOf(const std::string& trace) {
  std::vector<std::string> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    for (const char* call : kDrawingCalls) {
      if (line.starts_with(call)) {
        lines.push_back(line);
        break;
      }
    }
  }
  return lines;
}

int RunResult::Frames() const {
  int frames = 0;
  // Takes one Rectangle line as one frame: Rectangle, Polyline, SetPixel, Rectangle counts as 2.
  for (const std::string& line : DrawingLinesOf(trace)) frames += line.starts_with("Rectangle ");
  return frames;
}

std::vector<std::string> RunResult::DrawingLines() const { return DrawingLinesOf(trace); }

std::unique_ptr<ChildProcess> StartNightfog(const Sandbox& sandbox, const RunOptions& options) {
  std::vector<std::string> args = Arguments(sandbox, options);
  // Removes the trace of an earlier run with this tag; if the new run wrote none, FinishNightfog
  // would read the old one. The output files need no such step, since the child truncates them.
  std::filesystem::remove(OutputPath(sandbox, options, "trace.txt"));
  return ChildProcess::Start(
      args, Child(OutputPath(sandbox, options, "out.txt"), OutputPath(sandbox, options, "err.txt"),
                  {options.user, sandbox.Root(), options.memoryLimit, options.fileSizeLimit}));
}

RunResult FinishNightfog(const Sandbox& sandbox, const RunOptions& options,
                         std::unique_ptr<ChildProcess> run) {
  RunResult result = Collect(run.get(), OutputPath(sandbox, options, "out.txt"),
                             OutputPath(sandbox, options, "err.txt"));
  // Has to follow Collect: before the process ends the trace may be incomplete.
  result.trace = ReadFile(OutputPath(sandbox, options, "trace.txt"));
  return result;
}

RunResult RunNightfog(const Sandbox& sandbox, const RunOptions& options) {
  return FinishNightfog(sandbox, options, StartNightfog(sandbox, options));
}

RunResult RunSceneToolProcess(const std::vector<std::string>& arguments,
                              std::optional<size_t> fileSizeLimit) {
  // Lives only for this call. The results are read into strings before its destructor deletes the
  // folder.
  Sandbox sandbox;
  std::vector<std::string> args = {NIGHTFOG_SCENE_EXE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  const std::string out = sandbox.Root() + "/out.txt";
  const std::string err = sandbox.Root() + "/err.txt";
  auto run = ChildProcess::Start(args, Child(out, err, {std::nullopt, "", std::nullopt, fileSizeLimit}));
  RunResult result = Collect(run.get(), out, err);
  // The tool's standard output is handed back as the trace, so that DrawingLines and Frames work
  // on it. The clear is needed because a moved-from string has no specified contents.
  result.trace = std::move(result.output);
  result.output.clear();
  return result;
}

// Drops the exit status and the error output; a test that checks for failure needs
// RunSceneToolProcess.
std::string RunSceneTool(const std::vector<std::string>& arguments) {
  return RunSceneToolProcess(arguments).trace;
}

}  // namespace nightfog_test
