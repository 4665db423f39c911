/*
 * Runs the program as a child process and gathers its exit status, output and trace through files
 * in a temporary folder. The options become an argument list and a script file before the fork;
 * the child then redirects its output, applies the user and the limits and executes the program,
 * while the parent polls for its end and reads the files. Starting and finishing are separate
 * steps so that a test can act while the program runs. Both derive the file paths from the sandbox
 * and the options, so they must be given the same ones.
 */
#include "tests/shell/nightfog_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace nightfog_test {

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(120);
// The trailing space makes the prefix match a whole call name, not the start of a longer one.
constexpr const char* kDrawingCalls[] = {"Rectangle ", "Polyline ", "SetPixel "};

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Splits at white space without any quoting: "/s x" gives two arguments, an empty text none.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The tag keeps two runs in one sandbox apart: "held-" gives held-trace.txt beside the other run's
// trace.txt.
std::string OutputPath(const Sandbox& sandbox, const RunOptions& options, const char* name) {
  return sandbox.Root() + "/" + options.tag + name;
}

// A run as another user executes a copy in the sandbox: the build folder may lie
// where only its owner can enter.
std::string Program(const Sandbox& sandbox, const RunOptions& options) {
  if (!options.user) return NIGHTFOG_EXE;
  std::string copy = OutputPath(sandbox, options, "nightfog");
  // Overwriting lets several runs with the same tag share a sandbox.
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

std::string AsSeenByTheRun(const Sandbox& sandbox, const RunOptions& options, std::string word) {
  // With the root /tmp/nightfog-abc, /tmp/nightfog-abc/trace.txt becomes
  // /proc/self/fd/10/trace.txt. Only a word that begins with the root is changed, not a path
  // further inside a word.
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
    WriteFile(script, options.script);
    args.insert(args.end(), {"--script", script});
  }
  if (options.frames > 0) args.insert(args.end(), {"--frames", std::to_string(options.frames)});
  if (!options.snapshot.empty()) args.insert(args.end(), {"--snapshot", options.snapshot});
  args.insert(args.end(), options.launcherOptions.begin(), options.launcherOptions.end());
  for (const std::string& word : Words(options.commandLine)) args.push_back(word);
  // Comes last because the script above is written by the parent under its real path. The
  // program's own path is rewritten too, so execv also goes through the inherited descriptor.
  for (std::string& word : args) word = AsSeenByTheRun(sandbox, options, word);
  return args;
}

// Filled by position in the callers, so the order of the fields matters.
struct Limits {
  std::optional<uid_t> user;
  std::string sandbox = "";  // handed to a run as another user as kSandboxFd
  std::optional<size_t> memory;
  std::optional<size_t> fileSize;
};

// Runs in the forked child and leaves only through execv or _exit, which skips the test process's
// exit handlers and its copied stdio buffers. Status 127 means the output files or execv failed,
// 126 that a user or limit could not be set.
[[noreturn]] void Exec(const std::vector<std::string>& args, const std::string& out,
                       const std::string& err, const Limits& limits) {
  // Opened before the change of user, which may have no right to create files here; the
  // descriptors stay usable afterwards.
  int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (outFd < 0 || errFd < 0) ::_exit(127);
  ::dup2(outFd, STDOUT_FILENO);
  ::dup2(errFd, STDERR_FILENO);
  if (limits.user) {
    // The folder is opened while the test's own rights still hold, and dup2 leaves the copy open
    // across execv. The group changes before the user, since after setuid the process may no
    // longer change its group.
    int sandboxFd = ::open(limits.sandbox.c_str(), O_RDONLY | O_DIRECTORY);
    if (sandboxFd < 0 || ::dup2(sandboxFd, kSandboxFd) != kSandboxFd) ::_exit(126);
    if (::setgid(*limits.user) != 0 || ::setuid(*limits.user) != 0) ::_exit(126);
    // Changing user makes /proc/self root's; the run must reach its own descriptors.
    if (::prctl(PR_SET_DUMPABLE, 1) != 0) ::_exit(126);
  }
  if (limits.memory) {
    // Soft and hard limit are equal and survive execv, so an unprivileged run cannot raise them.
    rlimit limit{*limits.memory, *limits.memory};
    if (::setrlimit(RLIMIT_DATA, &limit) != 0) ::_exit(126);
  }
  if (limits.fileSize) {
    rlimit limit{*limits.fileSize, *limits.fileSize};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  std::vector<char*> argv;
  // The pointers borrow the strings of args, which must stay unchanged until execv.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

struct Ending {
  bool exited = false;
  int status = -1;
};

// Polls because waitpid has no time limit of its own; 0 means the child still runs. A child past
// the deadline is killed and then reaped, so that no zombie stays behind.
Ending Wait(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  int waitStatus = 0;
  while (::waitpid(pid, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &waitStatus, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Death by a signal, like a timeout, gives exited = false and status -1; only a normal exit has
  // a status.
  if (!WIFEXITED(waitStatus)) return {};
  return {true, WEXITSTATUS(waitStatus)};
}

}  // namespace

// A file that cannot be opened reads as empty, so a trace can be polled before the run has created
// it.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Sandbox::Sandbox() {
  std::string pattern = (std::filesystem::temp_directory_path() / "nightfog-XXXXXX").string();
  // mkdtemp writes the unique name into the pattern itself, hence the mutable string, and makes
  // the folder accessible to its owner only.
  root_ = ::mkdtemp(pattern.data());
  // Runs as another user need to reach the folder.
  ::chmod(root_.c_str(), 0755);
  std::filesystem::create_directory(WindowsDirectory());
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  // A folder whose owner rights were taken away could not be emptied. The error code keeps the
  // destructor from throwing.
  std::filesystem::permissions(WindowsDirectory(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(root_, ignored);
}

void Sandbox::WriteSettings(const std::string& bytes) const { WriteFile(SettingsPath(), bytes); }

std::optional<std::string> Sandbox::ReadSettings() const {
  // Tells a file that was never written from an empty one.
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
  // One Rectangle line counts as one frame: two of them among five SetPixel lines give 2.
  for (const std::string& line : DrawingLinesOf(trace)) frames += line.starts_with("Rectangle ");
  return frames;
}

std::vector<std::string> RunResult::DrawingLines() const { return DrawingLinesOf(trace); }

pid_t StartNightfog(const Sandbox& sandbox, const RunOptions& options) {
  std::vector<std::string> args = Arguments(sandbox, options);
  // Otherwise a run without a trace, or one that ends before writing it, would hand back the trace
  // of an earlier run.
  std::filesystem::remove(OutputPath(sandbox, options, "trace.txt"));
  pid_t pid = ::fork();
  if (pid == 0) {
    Exec(args, OutputPath(sandbox, options, "out.txt"), OutputPath(sandbox, options, "err.txt"),
         {options.user, sandbox.Root(), options.memoryLimit, options.fileSizeLimit});
  }
  return pid;
}

RunResult FinishNightfog(const Sandbox& sandbox, const RunOptions& options, pid_t pid) {
  // The files are read only after the child has ended, when they are complete.
  Ending ending = Wait(pid);
  RunResult result;
  result.exited = ending.exited;
  result.status = ending.status;
  result.output = ReadFile(OutputPath(sandbox, options, "out.txt"));
  result.errorOutput = ReadFile(OutputPath(sandbox, options, "err.txt"));
  result.trace = ReadFile(OutputPath(sandbox, options, "trace.txt"));
  return result;
}

RunResult RunNightfog(const Sandbox& sandbox, const RunOptions& options) {
  return FinishNightfog(sandbox, options, StartNightfog(sandbox, options));
}

RunResult RunSceneToolProcess(const std::vector<std::string>& arguments,
                              std::optional<size_t> fileSizeLimit) {
  Sandbox sandbox;
  std::vector<std::string> args = {NIGHTFOG_SCENE_EXE};
  args.insert(args.end(), arguments.begin(), arguments.end());
  pid_t pid = ::fork();
  if (pid == 0) {
    Exec(args, sandbox.Root() + "/out.txt", sandbox.Root() + "/err.txt",
         {std::nullopt, "", std::nullopt, fileSizeLimit});
  }
  Ending ending = Wait(pid);
  RunResult result;
  result.exited = ending.exited;
  result.status = ending.status;
  result.errorOutput = ReadFile(sandbox.Root() + "/err.txt");
  // The tool's standard output is returned as the trace; output stays empty. Both files are read
  // before the local sandbox deletes them.
  result.trace = ReadFile(sandbox.Root() + "/out.txt");
  return result;
}

std::string RunSceneTool(const std::vector<std::string>& arguments) {
  return RunSceneToolProcess(arguments).trace;
}

}  // namespace nightfog_test
