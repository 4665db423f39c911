/*
 * Checks that a surface survives being written as a PNG and read back, and that failed writes and
 * reads are reported without touching the caller's surface. The fixture supplies a temporary file
 * name that the tests write to and that is removed afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>
#include <string>

#include "win16/gdi/png.h"

namespace {

class PngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nightfog-png-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    path = pattern;
  }
  void TearDown() override { std::remove(path.c_str()); }
  std::string path;
};

TEST_F(PngTest, WrittenPixelsReadBackExactlyWithRedFirst) {
  win16::Surface surface;
  surface.Resize(3, 2);
  // Pure colours alone could miss some mix-ups; 0x123456 has three different bytes, so a swapped
  // channel shows.
  const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
  for (int i = 0; i < 6; ++i) surface.pixels[i] = colours[i];
  ASSERT_TRUE(win16::WritePng(surface, path.c_str()));

  win16::Surface read;
  ASSERT_TRUE(win16::ReadPng(path.c_str(), &read));
  EXPECT_EQ(read.width, 3);
  EXPECT_EQ(read.height, 2);
  EXPECT_EQ(read.pixels, surface.pixels);

  // Straight from libpng, not through our reader: the file holds red first.
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  // The size depends on the format, so the format has to be set first. Three bytes for each of six
  // pixels make 18.
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr));
  EXPECT_EQ((std::vector<unsigned char>(bytes.begin(), bytes.begin() + 3)),
            (std::vector<unsigned char>{0xFF, 0x00, 0x00}));
  // The fourth pixel, 0x123456, opens the second row: three pixels of three bytes come before it,
  // with no padding between rows.
  EXPECT_EQ(bytes[9], 0x12);
  EXPECT_EQ(bytes[10], 0x34);
  EXPECT_EQ(bytes[11], 0x56);
}

TEST_F(PngTest, FailuresLeaveTheSurfaceAlone) {
  win16::Surface empty;
  EXPECT_FALSE(win16::WritePng(empty, path.c_str()));
  win16::Surface some;
  some.Resize(2, 2, 0xABCDEF);
  EXPECT_FALSE(win16::WritePng(some, "/nonexistent-dir/x.png"));

  FILE* file = fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("not a png", file);
  fclose(file);
  EXPECT_FALSE(win16::ReadPng(path.c_str(), &some));
  EXPECT_FALSE(win16::ReadPng("/nonexistent-dir/x.png", &some));
  EXPECT_EQ(some.width, 2);
  EXPECT_EQ(some.pixels[3], 0xABCDEFu);
}

}  // namespace
