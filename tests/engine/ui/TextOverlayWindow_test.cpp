// Text and video pictures drawn over the finished screen in a real window
// (SDL's offscreen driver, Mesa's software rasteriser).
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoScreen.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

class TextOverlayWindowTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 180);
    // A skip raised inside a called function returns only from that function, so it is checked
    // here before the scene is touched.
    if (IsSkipped()) return;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->ClearFlags = ClearMode::SolidColor;
    cam->BackgroundColor = {0, 0, 0, 1};
  }
};

}  // namespace

TEST_F(TextOverlayWindowTest, TextIsDrawnUprightWhereItsRectSays) {
  auto* text = GameObject::Create("Loading")->AddComponent<Text>();
  text->SetText("Loading... 90%");
  text->SetFontSize(28);
  Image img = Shot("text_overlay.png");
  const TextBitmap& b = text->Bitmap();
  Vec4 r = text->ScreenRect({img.Width(), img.Height()});
  // Agreement of the screen with the glyph coverage, as drawn and mirrored each way.
  auto agreement = [&](bool flipX, bool flipY) {
    int agree = 0, total = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        int bx = flipX ? b.width - 1 - x : x, by = flipY ? b.height - 1 - y : y;
        // The rect counts up from the screen's bottom, while bitmap and image rows count down.
        // With an image 180 high, r.y at 80 and a bitmap 20 high, bitmap row 0 lands on image row
        // 80 and row 19 on row 99.
        int sx = int(r.x) + x, sy = img.Height() - 1 - (int(r.y) + (b.height - 1 - y));
        if (sx < 0 || sy < 0 || sx >= img.Width() || sy >= img.Height()) continue;
        bool ink = b.At(bx, by) > 128, lit = img.At(sx, sy).g > 128;
        // Matching dark pixels count as well, so mirrored text also scores fairly high; the
        // margins below are therefore only 0.02.
        agree += ink == lit;
        ++total;
      }
    return total ? double(agree) / total : 0.0;
  };
  double upright = agreement(false, false);
  EXPECT_GT(upright, 0.9);  // edges are smoothed
  EXPECT_GT(upright, agreement(true, false) + 0.02);
  EXPECT_GT(upright, agreement(false, true) + 0.02);
  // Nothing outside its box.
  EXPECT_EQ(img.At(2, 2).g, 0);
}

TEST_F(TextOverlayWindowTest, VideoFillsTheScreenWhilePlaying) {
  Engine::Get().SetHeadless(false);  // a windowed engine decodes pictures
  auto* go = GameObject::Create("Intro");
  auto* player = go->AddComponent<VideoPlayer>();
  player->SetUrl("video/intro.webm");
  auto* screen = go->AddComponent<VideoScreen>();
  screen->Player = player;
  player->Play();
  Frames(30);
  Image playing = Shot("video_overlay.png");
  int lit = 0;
  // The comparison is made before the addition, so a sample counts once if its three channels
  // total more than 60.
  for (int y = 0; y < playing.Height(); y += 4)
    for (int x = 0; x < playing.Width(); x += 4) lit += playing.At(x, y).r + playing.At(x, y).g + playing.At(x, y).b > 60;
  // At 320 x 180 there are 80 x 45 = 3600 samples, and more than 1800 must be lit.
  EXPECT_GT(lit, (playing.Width() / 4) * (playing.Height() / 4) / 2);
  player->Stop();
  Image stopped = Shot("video_overlay_stopped.png");
  EXPECT_EQ(stopped.At(stopped.Width() / 2, stopped.Height() / 2).r, 0);
}

TEST(VideoScreenFit, KeepsTheShapeAndCentres) {
  EXPECT_EQ(VideoScreen::FitRect({1280, 720}, {640, 360}), glm::vec4(0, 0, 1280, 720));
  // The width is the limit: 1000 / 640 = 1.5625, so the height is 360 * 1.5625 = 562.5, leaving
  // (1000 - 562.5) / 2 = 218.75 above and below.
  EXPECT_EQ(VideoScreen::FitRect({1000, 1000}, {640, 360}), glm::vec4(0, 218.75f, 1000, 562.5f));
  // A picture with no width has no shape to keep, so the result is an empty rect.
  EXPECT_EQ(VideoScreen::FitRect({100, 100}, {0, 360}), glm::vec4(0));
}

}  // namespace engine
