// The GIF recorder, read back with giflib's decoder.
#include "win16/display/gif_recorder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace win16 {
namespace {

// Decodes the whole file in the constructor and owns the giflib handle until destruction, so a
// copy would close it twice. The other methods use the handle unchecked: assert Ok() before
// calling them.
class GifFile {
 public:
  explicit GifFile(const std::string& path) {
    int error = 0;
    gif_ = DGifOpenFileName(path.c_str(), &error);
    // A file that opens but does not decode is closed here, and the null pointer keeps the
    // destructor from closing it again.
    if (gif_ && DGifSlurp(gif_) != GIF_OK) {
      DGifCloseFile(gif_, &error);
      gif_ = nullptr;
    }
  }
  ~GifFile() {
    int error = 0;
    if (gif_) DGifCloseFile(gif_, &error);
  }
  GifFile(const GifFile&) = delete;
  GifFile& operator=(const GifFile&) = delete;

  bool Ok() const { return gif_ != nullptr; }
  int Frames() const { return gif_->ImageCount; }
  // The delay is in hundredths of a second. A frame without a graphics control block gives 0.
  int DelayCs(int frame) const {
    GraphicsControlBlock control{};
    DGifSavedExtensionToGCB(gif_, frame, &control);
    return control.DelayTime;
  }
  const GifImageDesc& Box(int frame) const { return gif_->SavedImages[frame].ImageDesc; }

  // The picture a viewer shows after frames 0..last, as 0x00RRGGBB.
  std::vector<uint32_t> Canvas(int last) const {
    // The start colour has a non-zero top byte, which no decoded colour has, so a pixel that no
    // frame covered cannot match the screen.
    std::vector<uint32_t> canvas(static_cast<size_t>(gif_->SWidth) * gif_->SHeight, 0xDEADBEEF);
    for (int f = 0; f <= last; ++f) {
      const SavedImage& image = gif_->SavedImages[f];
      // A frame's own colour table takes precedence over the one shared by the file.
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap
                                                           : gif_->SColorMap;
      for (int y = 0; y < image.ImageDesc.Height; ++y) {
        for (int x = 0; x < image.ImageDesc.Width; ++x) {
          GifColorType c = map->Colors[image.RasterBits[y * image.ImageDesc.Width + x]];
          // The raster holds only the frame's box, so Left and Top shift it into place. Each pixel
          // overwrites the canvas; transparency and disposal play no part in this replay.
          canvas[static_cast<size_t>(image.ImageDesc.Top + y) * gif_->SWidth +
                 image.ImageDesc.Left + x] = (c.Red << 16) | (c.Green << 8) | c.Blue;
        }
      }
    }
    return canvas;
  }

 private:
  GifFileType* gif_ = nullptr;
};

class GifRecorderTest : public ::testing::Test {
 protected:
  GifRecorderTest() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/nightfog-gif-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/run.gif";
    screen_.width = 40;
    screen_.height = 30;
    screen_.pixels.assign(40 * 30, 0);
  }
  ~GifRecorderTest() override {
    // rmdir takes only an empty folder, so the recording goes first; where none was written,
    // unlink merely fails.
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }

  std::string folder_;
  std::string path_;
  Surface screen_;
};

TEST_F(GifRecorderTest, FramesHoldTheirIntervalAndOnlyWhatChanged) {
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(path_, 40, 30, &error)) << error;
  // Times are in milliseconds and need not start at 0: the delays come from the differences, here
  // 50 ms or 5 hundredths.
  recorder.AddFrame(screen_, 1000);
  screen_.At(5, 6) = 0xFFFFFF;
  screen_.At(9, 7) = 0xF0F0F0;
  recorder.AddFrame(screen_, 1050);
  screen_.At(5, 6) = 0;
  screen_.At(30, 20) = 0x000080;
  recorder.AddFrame(screen_, 1100);
  ASSERT_TRUE(recorder.Close());

  GifFile gif(path_);
  ASSERT_TRUE(gif.Ok());
  ASSERT_EQ(gif.Frames(), 3);
  // The last frame has no successor to end it, yet it is expected to hold for 5 as well.
  for (int f = 0; f < 3; ++f) EXPECT_EQ(gif.DelayCs(f), 5) << "frame " << f;
  // The first frame covers the screen; the others only the box of what changed.
  EXPECT_EQ(gif.Box(0).Width, 40);
  EXPECT_EQ(gif.Box(0).Height, 30);
  EXPECT_EQ(gif.Box(1).Left, 5);
  EXPECT_EQ(gif.Box(1).Top, 6);
  // The changed pixels are (5,6) and (9,7): columns 5 to 9 make a width of 5, rows 6 and 7 a
  // height of 2. In the third frame, columns 5 to 30 make 26.
  EXPECT_EQ(gif.Box(1).Width, 5);
  EXPECT_EQ(gif.Box(1).Height, 2);
  EXPECT_EQ(gif.Box(2).Left, 5);
  EXPECT_EQ(gif.Box(2).Width, 26);
  EXPECT_EQ(gif.Canvas(2), screen_.pixels);
}

TEST_F(GifRecorderTest, FramesWithinTenMillisecondsFoldAndTimeDoesNotDrift) {
  GifRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Open(path_, 40, 30, &error)) << error;
  // 33 ms frames: delays of 3 and 4 centiseconds that add up to the real time.
  for (int i = 0; i < 9; ++i) {
    screen_.At(i, 0) = 0xFFFFFF;
    recorder.AddFrame(screen_, static_cast<uint32_t>(i * 33));
  }
  screen_.At(20, 20) = 0xFFFFFF;
  recorder.AddFrame(screen_, 8 * 33 + 4);  // folds into the frame before
  ASSERT_TRUE(recorder.Close());

  GifFile gif(path_);
  ASSERT_TRUE(gif.Ok());
  ASSERT_EQ(gif.Frames(), 9);
  int total = 0;
  // The ninth frame is left out because no later frame fixes its length. Cutting each 33 ms to 3
  // hundredths would add up to 24, not 26.
  for (int f = 0; f < 8; ++f) total += gif.DelayCs(f);
  EXPECT_EQ(total, 26);  // 8 x 33 ms = 264 ms
  // The folded frame adds no image, but its pixel at (20,20) must still reach the picture of the
  // ninth.
  EXPECT_EQ(gif.Canvas(8), screen_.pixels);
}

TEST_F(GifRecorderTest, UnwritablePathIsReported) {
  GifRecorder recorder;
  std::string error;
  EXPECT_FALSE(recorder.Open(folder_ + "/missing/run.gif", 40, 30, &error));
  EXPECT_NE(error.find("missing/run.gif"), std::string::npos) << error;
  EXPECT_FALSE(recorder.IsOpen());
}

}  // namespace
}  // namespace win16
