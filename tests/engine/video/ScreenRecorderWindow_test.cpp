// Recording a real window (SDL's offscreen driver, Mesa's software rasteriser): a
// screen of known colours, recorded, stopped and decoded back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/video/ScreenRecorder.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoWriter.h"
#include "tests/support/WindowFixture.h"

namespace engine::video {
namespace {

namespace fs = std::filesystem;

class ScreenRecording : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    // A skip raised inside OpenWindow only returns from OpenWindow, so it has to be checked here
    // before any camera is made.
    if (IsSkipped()) return;
    // Left half orange, right half teal; the right half turns purple halfway through.
    left = GameObject::Create("Left")->AddComponent<Camera>();
    left->ClearFlags = ClearMode::SolidColor;
    left->BackgroundColor = {0.9f, 0.5f, 0.1f, 1};
    // Rect is in fractions of the window: half the width is 640 of 1280 pixels, which lands on 360
    // of the 720 recorded columns.
    left->Rect = {0, 0, 0.5f, 1};
    right = GameObject::Create("Right")->AddComponent<Camera>();
    right->ClearFlags = ClearMode::SolidColor;
    right->BackgroundColor = {0.1f, 0.7f, 0.6f, 1};
    right->Rect = {0.5f, 0, 0.5f, 1};
    path = (TempDir() / "Rec.mp4").string();
  }
  void TearDown() override {
    // The preference is static and outlives the recorder, so a forced encoder would otherwise
    // carry over into the next test.
    ScreenRecorder::SetPreferredEncoder("");
    WindowFixture::TearDown();
  }

  // 90 frames of 1/60 s recorded, then decoded back.
  void RecordAndCheck(const std::string& encoder) {
    ScreenRecorder::SetPreferredEncoder(encoder);
    ScreenRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Prepare({720, 405, 4898880, 30}, path, error)) << error;
    EXPECT_EQ(recorder.EncoderName(), encoder.empty() ? VideoWriter::PickEncoder("") : encoder);
    // The recording grows under the ".part" name and takes its final name in Stop, so a file found
    // at the plain path is a finished one.
    EXPECT_TRUE(fs::exists(path + ".part"));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(recorder.Start(error)) << error;
    Frames(45);
    // The change comes after 45 frames, 0.75 s in, so the first recorded picture still shows teal
    // and the last one purple.
    right->BackgroundColor = {0.5f, 0.2f, 0.8f, 1};
    Frames(45);
    ASSERT_TRUE(recorder.Stop(error)) << error;
    EXPECT_FALSE(fs::exists(path + ".part"));
    ASSERT_TRUE(fs::exists(path));
    // 90 frames of 1/60 s last 1.5 s, and 1.5 s at the requested 30 pictures per second make 45:
    // every other frame is captured.
    EXPECT_EQ(recorder.FramesCaptured(), 45);
    EXPECT_EQ(recorder.FramesEncoded(), 45);

    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path, error)) << error;
    EXPECT_EQ(decoder.Info().width, 720);
    EXPECT_EQ(decoder.Info().height, 404);  // rounded down to even
    int frames = 0;
    VideoImage first, last;
    double seconds = 0;
    while (decoder.DecodeNext(seconds, error) == VideoDecoder::Result::Frame) {
      // The decoded picture has to be accepted before it can be converted. The first goes into its
      // own image and later ones overwrite the other, which ends up holding the final picture.
      decoder.AcceptPending();
      ASSERT_TRUE(decoder.ConvertCurrent(frames == 0 ? first : last));
      ++frames;
    }
    EXPECT_EQ(frames, 45);
    auto near = [](const VideoImage& img, int x, int y, Vec3 want) {
      // Rows are packed without padding, four bytes a pixel. The tolerance of 14 absorbs the loss
      // from compression and colour conversion: 0.9 is 229.5, so 216 to 243 pass.
      const uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
      for (int i = 0; i < 3; ++i)
        if (std::abs(p[i] - want[i] * 255.0f) > 14.0f) return false;
      return true;
    };
    // Columns 180 and 540 are the middles of the two halves, well away from the seam at 360 where
    // compression blends the colours.
    EXPECT_TRUE(near(first, 180, 200, {0.9f, 0.5f, 0.1f}));
    EXPECT_TRUE(near(first, 540, 200, {0.1f, 0.7f, 0.6f}));
    EXPECT_TRUE(near(last, 180, 200, {0.9f, 0.5f, 0.1f}));
    EXPECT_TRUE(near(last, 540, 200, {0.5f, 0.2f, 0.8f}));
    EXPECT_TRUE(near(first, 180, 10, {0.9f, 0.5f, 0.1f})) << "rows are not upside down: the top is the same colour";
  }

  Camera* left = nullptr;
  Camera* right = nullptr;
  std::string path;
};

TEST_F(ScreenRecording, NinetyFramesAtSixtyGiveFortyFiveAtThirty) { RecordAndCheck(""); }

TEST_F(ScreenRecording, FfmpegsOwnMpeg4EncoderWhenForced) { RecordAndCheck("mpeg4"); }

TEST_F(ScreenRecording, AFailedRecordingLeavesNoFile) {
  ScreenRecorder recorder;
  std::string error;
  // A folder where the file should be: the encoder cannot open it.
  fs::create_directories(path + ".part");
  EXPECT_FALSE(recorder.Prepare({720, 405, 4898880, 30}, path, error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(path + ".part");
  // Released before stopping: the part file goes.
  ASSERT_TRUE(recorder.Prepare({720, 405, 4898880, 30}, path, error)) << error;
  ASSERT_TRUE(recorder.Start(error));
  Frames(4);
  // Release without Stop abandons the recording, so neither the part file nor a file under the
  // final name may remain.
  recorder.Release();
  EXPECT_FALSE(fs::exists(path + ".part"));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace engine::video
