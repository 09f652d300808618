/*
 * Decodes the intro clip from start to end and checks its stated properties, picture times and
 * pixels. Pictures come out in two stages: DecodeNext finds the next one and gives its time, then
 * AcceptPending makes it the current one that ConvertCurrent turns into RGBA. Rewind allows a
 * second pass on the same open decoder.
 */
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include "engine/serial/Assets.h"

namespace engine::video {
namespace {

const std::string kIntro = engine::Assets::Root() + "/video/intro.webm";

TEST(VideoDecoder, ProbeReadsTheIntroContainer) {
  VideoInfo info;
  std::string error;
  ASSERT_TRUE(VideoDecoder::Probe(kIntro, info, error)) << error;
  EXPECT_EQ(info.width, 640);
  EXPECT_EQ(info.height, 360);
  EXPECT_GT(info.duration, 13.0);  // long enough for the intro's skip window
  EXPECT_NEAR(info.duration, 15.0, 0.05);
  EXPECT_DOUBLE_EQ(info.frameRate, 15.0);
  // 15 s at 15 pictures per second make 225.
  EXPECT_EQ(info.frameCount, 225);
  EXPECT_TRUE(info.hasAudio);
}

TEST(VideoDecoder, DecodesEveryPictureInOrderToRgba) {
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(kIntro, error)) << error;
  int pictures = 0;
  double last = -1.0;
  double seconds = 0.0;
  VideoDecoder::Result result;
  // The loop ends on End and on Error alike; the assertion after it tells the two apart.
  while ((result = decoder.DecodeNext(seconds, error)) == VideoDecoder::Result::Frame) {
    EXPECT_GT(seconds, last);
    last = seconds;
    ++pictures;
  }
  ASSERT_EQ(result, VideoDecoder::Result::End) << error;
  EXPECT_EQ(pictures, 225);
  // Times count from 0, so the last of 225 pictures is due at 224/15, about 14.933 s, one picture
  // length before the end.
  EXPECT_NEAR(last, 224.0 / 15.0, 1e-3);

  decoder.AcceptPending();  // nothing pending after the end: the picture is empty
  ASSERT_TRUE(decoder.Rewind(error)) << error;
  ASSERT_EQ(decoder.DecodeNext(seconds, error), VideoDecoder::Result::Frame);
  EXPECT_DOUBLE_EQ(seconds, 0.0);
  decoder.AcceptPending();
  VideoImage image;
  ASSERT_TRUE(decoder.ConvertCurrent(image));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);
  ASSERT_EQ(image.rgba.size(), 640u * 360u * 4u);
  // The title is white on a dark blue background; every pixel is opaque.
  const uint8_t* centre = image.Pixel(320, 170);
  const uint8_t* corner = image.Pixel(20, 300);
  EXPECT_EQ(corner[3], 255);
  EXPECT_LT(corner[0], 60);
  EXPECT_GT(corner[2], corner[0]);
  EXPECT_EQ(centre[3], 255);
}

// A decoder without an open file reports an error with a message instead of End, so a caller
// cannot mistake it for a finished clip.
TEST(VideoDecoder, ReportsDecodingWithoutAFile) {
  VideoDecoder decoder;
  std::string error;
  double seconds = 0.0;
  EXPECT_EQ(decoder.DecodeNext(seconds, error), VideoDecoder::Result::Error);
  EXPECT_FALSE(error.empty());
  VideoImage image;
  EXPECT_FALSE(decoder.ConvertCurrent(image));
}

}  // namespace
}  // namespace engine::video
