/*
 * Opens, closes and reports on the files a run writes. At a normal end the trace is finished
 * first, then FinishOutputs closes the display and turns a reported failure into the exit status.
 * When the display is lost, EndLostRun reaches the trace and the recording through two pointers
 * that own nothing, and leaves the process at once.
 */
#include "win16/launcher/run_outputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "win16/display/display.h"
#include "win16/display/recording_display.h"
#include "win16/gdi/png.h"
#include "win16/kernel/output_file.h"
#include "win16/kernel/profile_cache.h"
#include "win16/user/launch_hooks.h"

namespace win16::launcher {
namespace {

TraceOutput* watchedTrace = nullptr;
RecordingDisplay* watchedRecording = nullptr;

}  // namespace

void WatchTrace(TraceOutput* trace) { watchedTrace = trace; }
void WatchRecording(RecordingDisplay* recording) { watchedRecording = recording; }

void EndLostRun(const std::string& reason) {
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
  if (watchedTrace) watchedTrace->Finish();
  if (watchedRecording) watchedRecording->Finish();
  TheProfileCache().Flush();
  // _exit does not flush stdio buffers as exit does, so they are flushed here.
  std::fflush(nullptr);
  // Not exit(): the clean-up of the display's objects would talk to a server that is gone.
  ::_exit(kDisplayLostStatus);
}

bool TraceOutput::Open(const std::string& path, LPCSTR traceClass, std::string* error) {
  path_ = path;
  traceClass_ = traceClass;
  int fd = OpenOutputStream(path, error);
  if (fd < 0) return false;
  file_.reset(::fdopen(fd, "w"));
  // Without a stream nothing owns the descriptor, so it is closed by hand, after errno has been
  // read.
  if (file_ == nullptr) {
    *error = std::strerror(errno);
    ::close(fd);
    return false;
  }
  trace_ = std::make_unique<FileTrace>(file_.get());
  SetClassTrace(traceClass_, trace_.get());
  return true;
}

void TraceOutput::Finish() {
  // Closing releases file_, so a second call does nothing.
  if (file_ == nullptr) return;
  SetClassTrace(nullptr, nullptr);
  // An earlier failed write leaves the stream's error flag; its errno is long gone.
  bool failedBefore = std::ferror(file_.get()) != 0;
  errno = 0;
  bool ok = std::fflush(file_.get()) == 0;
  // release() keeps the deleter from closing twice, and fclose stands first so that it runs even
  // after a failed flush.
  ok = std::fclose(file_.release()) == 0 && ok;
  if (!ok || failedBefore) {
    ReportOutputFailure("the trace", path_, errno != 0 ? std::strerror(errno) : "a write failed");
  }
}

void SnapshotOutput::Take() {
  // Set even if the write fails, so that the launcher does not try again at the end.
  taken_ = true;
  if (std::string why; !WritePng(CurrentScreen(), path_.c_str(), &why)) {
    ReportOutputFailure("the snapshot", path_, why);
  }
}

int FinishOutputs(int programStatus) {
  watchedTrace = nullptr;
  watchedRecording = nullptr;
  SetCurrentDisplay(nullptr);  // a recording display writes the rest of its file
  return AnyOutputFailed() ? kExitOutputFailed : programStatus;
}

}  // namespace win16::launcher
