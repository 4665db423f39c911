// Builds without the GIF library (the web build) record nothing: --gif says so.
#include "win16/display/recording_display.h"

namespace win16 {

std::unique_ptr<RecordingDisplay> RecordingDisplay::Wrap(std::unique_ptr<Display>, const std::string& path,
                                                         std::string* error) {
  *error = "cannot record " + path + ": this build has no GIF recording";
  return nullptr;
}

// No recording is ever made here, so there is none to finish.
bool RecordingDisplay::Finish() { return false; }

}  // namespace win16
