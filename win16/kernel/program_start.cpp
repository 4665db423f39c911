// WinExec: another program of this installation, started beside the running one. Only
// the folder of the running executable is looked in, so neither the PATH nor a file can
// choose what runs.
#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/profile_cache.h"

namespace {

constexpr UINT kStarted = 33;  // any value above 31 says the program started
constexpr char kExecutableSuffix[] = ".exe";

std::vector<std::string>& StartedOptions() {
  static std::vector<std::string> options;
  return options;
}

std::vector<std::string> WordsOf(LPCSTR commandLine) {
  std::istringstream in(commandLine != nullptr ? commandLine : "");
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// "NAME" or "NAME.EXE" in the folder of this executable; empty when there is none.
std::string ProgramBeside(std::string name) {
  if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return "";
  size_t suffix = sizeof kExecutableSuffix - 1;
  if (name.size() > suffix && strcasecmp(name.c_str() + name.size() - suffix, kExecutableSuffix) == 0) {
    name.resize(name.size() - suffix);
  }
  std::string folder = win16::ExecutablePath();
  if (folder.empty()) return "";
  folder.resize(folder.rfind('/') + 1);
  std::string path = folder + name;
  return ::access(path.c_str(), X_OK) == 0 ? path : "";
}

// The program runs as a grandchild, so that nobody has to wait for it and it leaves no
// zombie behind; descriptors other than the standard three stay with this process.
UINT Start(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) return WINEXEC_OUT_OF_MEMORY;
  if (child == 0) {
    if (::fork() == 0) {
      ::setsid();
      ::close_range(3, ~0U, 0);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kStarted : WINEXEC_OUT_OF_MEMORY;
}

}  // namespace

namespace win16 {

void SetStartedProgramOptions(std::vector<std::string> options) { StartedOptions() = std::move(options); }

}  // namespace win16

UINT WinExec(LPCSTR commandLine, UINT /*showCommand*/) {
  if (StartedOptions().empty()) return WINEXEC_OUT_OF_MEMORY;
  std::vector<std::string> words = WordsOf(commandLine);
  std::string path = words.empty() ? "" : ProgramBeside(words[0]);
  if (path.empty()) return WINEXEC_FILE_NOT_FOUND;
  // The program reads the profiles from the disk: what this one wrote must be there.
  win16::TheProfileCache().Flush();
  std::vector<std::string> arguments{path};
  arguments.insert(arguments.end(), StartedOptions().begin(), StartedOptions().end());
  arguments.insert(arguments.end(), words.begin() + 1, words.end());
  return Start(arguments);
}
