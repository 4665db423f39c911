// A page cannot start another program beside itself: WinExec says it could not.
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"

namespace win16 {

void SetStartedProgramOptions(std::vector<std::string>) {}

}  // namespace win16

UINT WinExec(LPCSTR, UINT) { return WINEXEC_OUT_OF_MEMORY; }
