/*
 * Encodes small plain-coloured pictures to a file and checks the sizes and the reported failures.
 * A writer goes through Open, then WriteFrame per picture, then Close to finish the file or
 * Abandon to give it up. Each step returns false with a message when it fails.
 */
#include "engine/video/VideoWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "tests/support/EngineFixture.h"

namespace engine::video {
namespace {

// Makes an opaque RGBA picture in one colour, rows packed without padding. The width is widened
// before multiplying so the byte count is not computed in int.
std::vector<uint8_t> Picture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = 255;
  }
  return px;
}

class VideoWriting : public test::EngineFixture {};

TEST_F(VideoWriting, AnOddSizeIsRoundedDownAndTheFileReadsBack) {
  const std::string path = (TempDir() / "odd.mp4").string();
  VideoWriter w;
  std::string error;
  ASSERT_TRUE(w.Open(path, {321, 181, 500000, 30, ""}, error)) << error;
  EXPECT_EQ(w.Width(), 320);
  EXPECT_EQ(w.Height(), 180);
  // The source is twice the output size, so the writer also has to scale it down.
  const auto px = Picture(640, 360, 200, 40, 40);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(w.WriteFrame(px.data(), 640, 360, 640 * 4, false, i, error)) << error;
  ASSERT_TRUE(w.Close(error)) << error;
  VideoInfo info;
  ASSERT_TRUE(VideoDecoder::Probe(path, info, error)) << error;
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 180);
}

TEST_F(VideoWriting, AFullDiskIsReportedNotSwallowed) {
  VideoWriter w;
  std::string error;
  // Linux's /dev/full can be opened, but writes to it fail as on a disk without space.
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  // Output may be buffered, so the failure can surface in Open, in one of the writes or as late as
  // Close. Any of them will do, and nothing more is called after the first.
  bool failed = !w.Open("/dev/full", {320, 180, 500000, 30, ""}, error);
  const auto px = Picture(320, 180, 10, 200, 10);
  for (int i = 0; i < 60 && !failed; ++i) failed = !w.WriteFrame(px.data(), 320, 180, 320 * 4, false, i, error);
  if (!failed) failed = !w.Close(error);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(error.empty());
}

TEST_F(VideoWriting, PicturesWithoutPixelsAreRefused) {
  const std::string path = (TempDir() / "bad.mp4").string();
  VideoWriter w;
  std::string error;
  ASSERT_TRUE(w.Open(path, {64, 64, 500000, 30, "no-such-encoder"}, error)) << error;
  EXPECT_FALSE(w.EncoderName().empty()) << "an unknown name falls back to libx264 or mpeg4";
  EXPECT_FALSE(w.WriteFrame(nullptr, 64, 64, 256, false, 0, error));
  const auto px = Picture(64, 64, 1, 2, 3);
  // 64 pixels of 4 bytes need a stride of at least 256.
  EXPECT_FALSE(w.WriteFrame(px.data(), 64, 64, 100, false, 0, error));  // a stride shorter than a row
  w.Abandon();
  VideoWriter closed;
  EXPECT_FALSE(closed.WriteFrame(px.data(), 64, 64, 256, false, 0, error));
}

}  // namespace
}  // namespace engine::video
