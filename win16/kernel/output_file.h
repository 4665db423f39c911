// Files a run writes for the user (snapshots, traces, recordings) and what happens when
// one cannot be written in full.
#pragma once

#include <string>
#include <string_view>

namespace win16 {

// Writes a whole file. A regular file (or a name where nothing stands yet) is replaced
// in one step through a temporary beside it, so that a failure keeps the old file; a
// device or FIFO is written in place. Nothing that was there before is ever removed.
// False with the reason in *why.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string* why);

// Opens a file that a run writes as it goes (a trace, a recording), with the same
// checks: the path is followed as the kernel follows it, and another user's link or file
// in a sticky folder anyone may write to, a folder, and a file without any write bit are
// refused. A missing file is created, a regular file emptied, a device or FIFO written
// in place. The descriptor, or -1 with the reason in *why.
int OpenOutputStream(const std::string& path, std::string* why);

// Says on standard error that an output could not be written in full, naming the file;
// the run then ends with the status that tells so.
void ReportOutputFailure(const std::string& what, const std::string& path,
                         const std::string& reason);
bool AnyOutputFailed();

// A write past the file size limit fails with an error to report instead of ending the
// process with a signal.
void ReportOversizeWritesAsErrors();

}  // namespace win16
