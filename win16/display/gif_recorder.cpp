/*
 * Turns a series of screens into GIF frames, holding one screen back because a frame's delay is
 * known only when a later one arrives. AddFrame keeps the newest screen in pending_; once that has
 * stood for 10 ms, the next call sends it through WritePending, which encodes the rectangle that
 * differs from shown_ with a palette of its own and then makes it the new shown_. Frames added
 * without a successful Open are dropped, and Close writes the screen still held back. A failed
 * write clears ok_, which stops further frame output and is returned by Close.
 */
#include "win16/display/gif_recorder.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "win16/kernel/output_file.h"
#include "win16/kernel/unique_fd.h"

namespace win16 {
namespace {

constexpr int kMaxColors = 256;
// GIF delays count centiseconds.
constexpr uint32_t kResolutionMs = 10;

GifColorType ColorOf(uint32_t pixel) {
  return GifColorType{static_cast<GifByteType>(pixel >> 16), static_cast<GifByteType>(pixel >> 8),
                      static_cast<GifByteType>(pixel)};
}

// Squared, since only comparisons need it; at most 3 * 255 * 255 = 195075, well within an int.
int Distance(uint32_t a, uint32_t b) {
  int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// The colours of one frame: exact while there are at most 256 of them (a two-colour
// program and its dialogs use a handful), the nearest of the first 256 beyond that.
class FramePalette {
 public:
  uint8_t IndexOf(uint32_t pixel) {
    auto found = index_.find(pixel);
    if (found != index_.end()) return found->second;
    uint8_t index;
    if (colors_.size() < kMaxColors) {
      index = static_cast<uint8_t>(colors_.size());
      colors_.push_back(pixel);
    } else {
      // With the table full, a linear search takes the closest entry, the lower index on a tie.
      // The result goes into index_ as well, so each distinct colour is searched for once per
      // frame.
      index = 0;
      for (size_t i = 1; i < colors_.size(); ++i) {
        if (Distance(colors_[i], pixel) < Distance(colors_[index], pixel)) index = static_cast<uint8_t>(i);
      }
    }
    index_.emplace(pixel, index);
    return index;
  }

  // A GIF colour table has a power-of-two size of at least 2.
  ColorMapObject* MakeMap() const {
    // Five colours give a size of 8, and the three spare entries stay black from the zeroed table.
    // giflib makes no map for a size that is not a power of two.
    int size = 2;
    while (size < static_cast<int>(colors_.size())) size *= 2;
    std::array<GifColorType, kMaxColors> table{};
    for (size_t i = 0; i < colors_.size(); ++i) table[i] = ColorOf(colors_[i]);
    return GifMakeMapObject(size, table.data());
  }

 private:
  std::vector<uint32_t> colors_;
  std::unordered_map<uint32_t, uint8_t> index_;
};

// Repeat forever: a recording of a program that runs until it is stopped.
bool PutLoopExtension(GifFileType* gif) {
  static const char kApplication[] = "NETSCAPE2.0";
  const GifByteType loopForever[3] = {1, 0, 0};
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loopForever) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
}

}  // namespace

GifRecorder::~GifRecorder() { Close(); }

bool GifRecorder::Open(const std::string& path, int16_t width, int16_t height,
                       std::string* error) {
  // Opened here rather than by giflib, which would make the file readable by its owner
  // only and follow any link.
  std::string why;
  UniqueFd fd(OpenOutputStream(path, &why));
  if (!fd.valid()) {
    *error = "cannot write " + path + ": " + why;
    return false;
  }
  int status = 0;
  gif_ = EGifOpenFileHandle(fd.get(), &status);
  if (!gif_) {
    *error = "cannot write " + path + ": " + GifErrorString(status);
    return false;
  }
  fd.Release();  // giflib's now: EGifCloseFile closes it
  width_ = width;
  height_ = height;
  shown_.assign(static_cast<size_t>(width) * height, 0);
  // Has to precede the screen descriptor, which writes the version into the header; the extensions
  // used here belong to GIF89a.
  EGifSetGifVersion(gif_, true);
  const GifColorType blackAndWhite[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* global = GifMakeMapObject(2, blackAndWhite);
  // The loop extension goes between the screen descriptor and the first image. giflib copies the
  // colour map, so it can be freed whether or not the writes succeed.
  ok_ = EGifPutScreenDesc(gif_, width, height, 8, 0, global) == GIF_OK && PutLoopExtension(gif_);
  GifFreeMapObject(global);
  if (!ok_) {
    *error = "cannot write " + path;
    Close();
    return false;
  }
  return true;
}

void GifRecorder::AddFrame(const Surface& screen, uint32_t timeMs) {
  if (!gif_) return;
  // The first screen sets the zero of the GIF's time, whatever the display's clock reads by then.
  if (!hasPending_ && framesWritten_ == 0) startMs_ = timeMs;
  // The screen held back ends where this one starts. If it has stood for less than 10 ms it is
  // overwritten below instead, and pendingStartMs_ keeps the earlier time.
  if (hasPending_ && timeMs - pendingStartMs_ >= kResolutionMs) WritePending(timeMs);
  if (!hasPending_) pendingStartMs_ = timeMs;
  // Clearing first leaves black to the right and below when the screen is smaller than the
  // recording; a larger screen is cropped. Rows are copied one by one because the two widths may
  // differ.
  pending_.assign(static_cast<size_t>(width_) * height_, 0);
  int rows = std::min(height_, screen.height);
  int columns = std::min(width_, screen.width);
  for (int y = 0; y < rows; ++y) {
    std::copy_n(screen.pixels.begin() + static_cast<ptrdiff_t>(y) * screen.width, columns,
                pending_.begin() + static_cast<ptrdiff_t>(y) * width_);
  }
  hasPending_ = true;
}

GifRecorder::Box GifRecorder::ChangedBox() const {
  // The first frame covers everything: viewers start from a transparent canvas.
  if (framesWritten_ == 0) return Box{0, 0, width_, height_};
  // Starts inside out so that the first changed row sets all sides; right and bottom are
  // exclusive. Changes in columns 3 and 7 of row 2 alone give 3, 2, 8, 3.
  Box box{width_, height_, 0, 0};
  for (int y = 0; y < height_; ++y) {
    const uint32_t* now = pending_.data() + static_cast<size_t>(y) * width_;
    const uint32_t* before = shown_.data() + static_cast<size_t>(y) * width_;
    int first = 0;
    while (first < width_ && now[first] == before[first]) ++first;
    if (first == width_) continue;
    // Needs no lower bound: the row is known to differ at first, so the scan stops there at the
    // latest.
    int last = width_ - 1;
    while (now[last] == before[last]) --last;
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last + 1);
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
  }
  // A frame that changed nothing still has to hold its time: one unchanged pixel.
  if (box.right <= box.left) box = Box{0, 0, 1, 1};
  return box;
}

void GifRecorder::WritePending(uint32_t endMs) {
  // Counting from the start keeps the rounding of each delay from adding up.
  uint32_t endCs = Centiseconds(endMs);
  // With a start at 1000 ms, frames at 1016, 1033 and 1050 ms end at 2, 3 and 5 centiseconds, so
  // the delays are 2, 1 and 2. If the time has not moved on, the previous delay is used, which
  // keeps every delay above zero.
  int delayCs = static_cast<int>(endCs > writtenCs_ ? endCs - writtenCs_ : lastDelayCs_);
  WriteImage(ChangedBox(), delayCs);
  // Only after WriteImage, which still reads pending_. Afterwards pending_ holds an outdated
  // picture, which AddFrame overwrites.
  shown_.swap(pending_);
  writtenCs_ += static_cast<uint32_t>(delayCs);
  lastDelayCs_ = static_cast<uint32_t>(delayCs);
  hasPending_ = false;
}

void GifRecorder::WriteImage(const Box& box, int delayCs) {
  int w = box.right - box.left;
  int h = box.bottom - box.top;
  FramePalette palette;
  std::vector<GifPixelType> indices(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // Steps through the full-width picture, while indices is packed to the width of the box.
    const uint32_t* row = pending_.data() + static_cast<size_t>(box.top + y) * width_ + box.left;
    for (int x = 0; x < w; ++x) indices[static_cast<size_t>(y) * w + x] = palette.IndexOf(row[x]);
  }
  GraphicsControlBlock control{};
  // The viewer must leave the old picture standing, because later frames bring only their changed
  // rectangle; shown_ relies on the same.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delayCs;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  size_t extensionLength = EGifGCBToExtension(&control, extension);
  ColorMapObject* map = palette.MakeMap();
  ok_ = ok_ && EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength),
                                extension) == GIF_OK;
  ok_ = ok_ && EGifPutImageDesc(gif_, box.left, box.top, w, h, false, map) == GIF_OK;
  for (int y = 0; y < h && ok_; ++y) {
    ok_ = EGifPutLine(gif_, indices.data() + static_cast<size_t>(y) * w, w) == GIF_OK;
  }
  GifFreeMapObject(map);
  ++framesWritten_;
}

bool GifRecorder::Close() {
  if (!gif_) return ok_;
  // Gives the last frame the delay of the one before: with 5 centiseconds written and a last delay
  // of 2, the end is 70 ms after the start, which rounds to 7 and leaves 2. A lone frame gets the
  // initial 10.
  if (hasPending_) WritePending(startMs_ + (writtenCs_ + lastDelayCs_) * 10);
  int status = 0;
  if (EGifCloseFile(gif_, &status) != GIF_OK) ok_ = false;
  gif_ = nullptr;
  shown_ = {};
  pending_ = {};
  return ok_;
}

}  // namespace win16
