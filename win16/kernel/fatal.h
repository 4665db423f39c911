// The hook through which FatalAppExit shows its system-modal box.
#pragma once

#include "win16/types.h"

namespace win16 {

// Shows the fatal message where a display can show a box; null until USER installs
// one. FatalAppExit calls it after the message is on standard error and ends the
// process when it returns.
using FatalMessageBoxProc = void (*)(LPCSTR message);
extern FatalMessageBoxProc fatalMessageBox;

}  // namespace win16
