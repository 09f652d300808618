// The widgets' committed sprites and sounds: up to date with their authoring, and shaped
// as the widgets need them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Sprite.h"
#include "game/ui/authoring/WidgetSounds.h"
#include "game/ui/authoring/WidgetSprites.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Varnholt::Strideon::Authoring;

// Adds nothing to the base fixture; it gives these tests their own suite name.
class WidgetAssets : public engine::test::EngineFixture {};

TEST_F(WidgetAssets, TheCommittedFilesAreUpToDate) {
  const WidgetAtlas atlas = DrawWidgetSprites();
  // The binary files are compared inside EXPECT_TRUE so that a mismatch does not print their
  // bytes. The atlas JSON is text, so EXPECT_EQ can show what differs.
  EXPECT_TRUE(atlas.png == engine::Assets::ReadText("ui/widgets.png")) << "run build/author_ui and commit its output";
  EXPECT_EQ(atlas.json, engine::Assets::ReadText("ui/widgets.atlas.json")) << "run build/author_ui";
  EXPECT_TRUE(SynthHoverSound() == engine::Assets::ReadText("audio/ui/Hover.wav")) << "run build/author_widget_sounds";
  EXPECT_TRUE(SynthClickSound() == engine::Assets::ReadText("audio/ui/Click.wav")) << "run build/author_widget_sounds";
}

TEST_F(WidgetAssets, SpritesHaveTheirShapes) {
  const engine::Image img = engine::Image::Load(engine::Assets::Path("ui/widgets.png"));
  // Goes through WidgetSprite, so the tests use the short names and not asset paths. The result is
  // asserted before it is dereferenced.
  auto sprite = [](const char* name) { return engine::ui::LoadSprite(WidgetSprite(name)); };
  // A pixel's alpha at (x, y) from a sprite's top-left corner.
  auto alpha = [&](const engine::ui::Sprite& s, int x, int y) {
    // The sprite's rect is measured from the image's bottom edge, but pixel rows count from the
    // top. In an image 512 high, a rect with y 100 and height 128 has its top row at 512 - 228 =
    // 284.
    const int top = img.Height() - static_cast<int>(s.rect.y + s.rect.w);
    return static_cast<int>(img.At(static_cast<int>(s.rect.x) + x, top + y).a);
  };
  auto soft = sprite("soft_circle");
  ASSERT_TRUE(soft);
  EXPECT_EQ(alpha(*soft, 64, 64), 255);
  EXPECT_EQ(alpha(*soft, 64, 0), 0);
  // Row 12 is 52 rows above the centre row 64, and 52 / 64 is about 0.81. The wide limits ask for
  // a partly clear pixel without fixing the exact falloff.
  const int between = alpha(*soft, 64, 12);  // 0.8 of the radius out: fading
  EXPECT_GT(between, 20);
  EXPECT_LT(between, 235);

  auto line = sprite("line");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->border, engine::Vec4(8, 0, 8, 0));
  // The caps round off inside the borders; the middle is solid across its height.
  EXPECT_EQ(alpha(*line, 16, 1), 255);
  // The corners of both caps must be nearly clear while the same columns at half height are nearly
  // opaque; together that makes a round end.
  EXPECT_LT(alpha(*line, 1, 1), 40);
  EXPECT_LT(alpha(*line, 30, 14), 40);
  EXPECT_GT(alpha(*line, 1, 8), 200);
  EXPECT_GT(alpha(*line, 30, 8), 200);

  auto ring = sprite("spinner_ring");
  ASSERT_TRUE(ring);
  // Clear at the centre and solid 58 rows above it: a hollow ring, not a disc.
  EXPECT_EQ(alpha(*ring, 64, 64), 0);
  EXPECT_EQ(alpha(*ring, 64, 6), 255);

  for (const char* name : {"rounded", "button", "button_outline"}) {
    auto s = sprite(name);
    ASSERT_TRUE(s) << name;
    EXPECT_TRUE(s->HasBorder()) << name << " is sliced";
    EXPECT_LT(alpha(*s, 0, 0), 30) << name << ": a rounded corner";
  }
}

TEST_F(WidgetAssets, SoundsAreShortMonoAndDieAway) {
  for (const char* path : {"audio/ui/Hover.wav", "audio/ui/Click.wav"}) {
    auto clip = engine::AudioClip::FromFile(engine::Assets::Path(path));
    // The samples read further down exist only once the load has succeeded, so a failure stops the
    // test here.
    ASSERT_TRUE(clip->LoadAudioData()) << path;
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 44100);
    // At 44100 Hz these limits mean roughly 1323 to 4410 samples.
    EXPECT_GT(clip->Length(), 0.03f);
    EXPECT_LT(clip->Length(), 0.1f);
    const auto& s = clip->Pcm()->samples;
    float peak = 0;
    // Takes the largest absolute sample, so a negative swing counts as much as a positive one. The
    // lower limit then rejects a file that is nearly silent.
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << path;
    EXPECT_LT(peak, 0.9f) << path << " does not clip";
    // A first or last sample far from zero would be heard as a click of its own when playback
    // starts or stops.
    EXPECT_LT(std::fabs(s.front()), 0.01f) << path << " starts from silence";
    EXPECT_LT(std::fabs(s.back()), 0.02f) << path << " ends in silence";
  }
}

}  // namespace
