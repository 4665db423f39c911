// Telling the user that settings could not be saved: the program that asked may not say
// it, and a save that fails without a word leaves the old settings for the next run.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16 {

// Shows the text where a display can show a box; null until USER installs one.
using ProfileFailureBoxProc = void (*)(LPCSTR text);
extern ProfileFailureBoxProc profileFailureBox;

// A line on standard error naming the file and the reason, and the box. Said once for
// the writes of one burst (a dialog's settings), not once for every key.
void ReportProfileWriteFailure(const std::string& path, const std::string& reason);

}  // namespace win16
