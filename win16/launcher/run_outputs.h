// The files a run writes for the user (the GDI trace, the closing snapshot, the GIF
// recording of the display): each one either written in full or reported.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "win16/gdi/trace.h"
#include "win16/kernel/exit_status.h"
#include "win16/types.h"

namespace win16 {
class RecordingDisplay;
}

namespace win16::launcher {

class TraceOutput {
 public:
  // Traces the windows of traceClass to path; false, with the reason in *error, when
  // the file cannot be opened.
  bool Open(const std::string& path, LPCSTR traceClass, std::string* error);
  // Flushes and closes the file, reporting a write that failed.
  void Finish();

 private:
  std::string path_;
  std::unique_ptr<FILE, int (*)(FILE*)> file_{nullptr, std::fclose};
  std::unique_ptr<FileTrace> trace_;
  LPCSTR traceClass_ = nullptr;
};

class SnapshotOutput {
 public:
  explicit SnapshotOutput(std::string path) : path_(std::move(path)) {}
  bool Wanted() const { return !path_.empty(); }
  void Take();
  bool Taken() const { return taken_; }

 private:
  std::string path_;
  bool taken_ = false;
};

// Finishes what the display records and gives the run's status: the program's own, or
// kExitOutputFailed when any output could not be written in full.
int FinishOutputs(int programStatus);

// The exit status of a run whose display could not go on (its server went away, or a
// headless run waits for what will never come).
constexpr int kDisplayLostStatus = 2;

// The outputs that a run the display ends must still finish; each is forgotten again
// when null is given, or when it finishes.
void WatchTrace(TraceOutput* trace);
void WatchRecording(RecordingDisplay* recording);
// The end of a run that its display reported lost (display_lost.h): the reason on
// standard error, the trace and the recording finished, the settings written, and the
// process ends with kDisplayLostStatus, without touching the display again.
[[noreturn]] void EndLostRun(const std::string& reason);

}  // namespace win16::launcher
