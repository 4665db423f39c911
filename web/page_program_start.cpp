// WinExec in a page: the page runs the program named first on the command line beside
// this one, as another instance of the module, when it has it (nightfog_page_start; the
// node build has none to run).
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/profile_cache.h"

extern "C" int nightfog_page_start(const char* commandLine);

namespace win16 {

void SetStartedProgramOptions(std::vector<std::string>) {}

}  // namespace win16

UINT WinExec(LPCSTR commandLine, UINT) {
  constexpr UINT kStarted = 33;  // any value above 31 says the program started
  // The other instance reads the profiles from the page's store: what this one wrote
  // must be there.
  win16::TheProfileCache().Flush();
  return nightfog_page_start(commandLine != nullptr ? commandLine : "") ? kStarted : WINEXEC_FILE_NOT_FOUND;
}
