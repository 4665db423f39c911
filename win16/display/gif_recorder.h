// Records presented screens as an animated GIF: each frame shows for the time until
// the next one (the frame interval), and holds only the rectangle that changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win16/gdi/surface.h"

struct GifFileType;

namespace win16 {

class GifRecorder {
 public:
  GifRecorder() = default;
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // Creates the file; false, with the reason in *error, when it cannot be written.
  bool Open(const std::string& path, int16_t width, int16_t height, std::string* error);
  // The screen as it is from timeMs on. Frames closer together than the GIF's
  // 10 ms resolution fold into the later one.
  void AddFrame(const Surface& screen, uint32_t timeMs);
  // Writes the last frame and the trailer; false if any write failed.
  bool Close();

  bool IsOpen() const { return gif_ != nullptr; }
  size_t FramesWritten() const { return framesWritten_; }

 private:
  struct Box {
    int left, top, right, bottom;
  };

  void WritePending(uint32_t endMs);
  Box ChangedBox() const;
  void WriteImage(const Box& box, int delayCs);
  uint32_t Centiseconds(uint32_t timeMs) const { return (timeMs - startMs_ + 5) / 10; }

  GifFileType* gif_ = nullptr;
  int16_t width_ = 0;
  int16_t height_ = 0;
  bool ok_ = true;
  uint32_t startMs_ = 0;
  uint32_t pendingStartMs_ = 0;  // when the pending frame first showed
  uint32_t writtenCs_ = 0;      // where the pending frame starts, in the GIF's time
  uint32_t lastDelayCs_ = 10;   // the last frame gets the interval of the one before
  std::vector<uint32_t> shown_;    // what a viewer shows after the frames written
  std::vector<uint32_t> pending_;  // the latest screen, not written yet
  bool hasPending_ = false;
  size_t framesWritten_ = 0;
};

}  // namespace win16
