// The screen-effect stage and the datamosh glitch headless: the null renderer runs the
// stage with textures that hold no pixels, so the effect's state follows the game.
#include "engine/render/ScreenEffectStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/Datamosh.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Stands in for a real effect: it draws nothing and keeps the arguments of its latest call. With
// removeSelf set it unregisters from inside the callback, which makes the stage's list change
// while the stage is running it.
class StageRecorder : public IImageEffect {
 public:
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
    ++calls;
    width = source.Width();
    height = source.Height();
    toScreen = destination == nullptr;
    if (removeSelf) ScreenEffectStage::Remove(this);
  }
  int calls = 0, width = 0, height = 0;
  bool toScreen = false, removeSelf = false;
};

// Installs the render system and one camera, so that Frames() has a picture to pass through the
// stage.
class ScreenStage : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RenderSystem::Install();
    GameObject::Create("Camera")->AddComponent<Camera>();
  }
};

TEST_F(ScreenStage, RegisteredEffectsGetTheScreenSizedImageEveryFrameUntilRemoved) {
  StageRecorder a, b;
  ScreenEffectStage::Add(&a);
  ScreenEffectStage::Add(&a);  // once only
  ScreenEffectStage::Add(&b);
  Frames(3);
  EXPECT_EQ(a.calls, 3);
  EXPECT_EQ(b.calls, 3);
  // A null destination stands for the screen. This holds although b is registered as well.
  EXPECT_TRUE(a.toScreen);
  EXPECT_EQ(a.width, Graphics::ScreenSize().x);
  EXPECT_EQ(a.height, Graphics::ScreenSize().y);
  ASSERT_NE(ScreenEffectStage::PreviousFrame(), nullptr);
  EXPECT_EQ(ScreenEffectStage::PreviousFrame()->Width(), Graphics::ScreenSize().x);
  ScreenEffectStage::Remove(&a);
  Frames(2);
  EXPECT_EQ(a.calls, 3);
  EXPECT_EQ(b.calls, 5);
  // An effect removing itself while it runs is not called again.
  b.removeSelf = true;
  Frames(2);
  // Two frames ran but the count rose only from 5 to 6: the call in the first frame removed b.
  // With a already gone, the stage is then empty.
  EXPECT_EQ(b.calls, 6);
  EXPECT_FALSE(ScreenEffectStage::Active());
}

TEST_F(ScreenStage, DatamoshJoinsTheStageOnlyWhileTriggeredAndKeepsItsParameters) {
  auto* mosh = GameObject::Create("Glitch")->AddComponent<Datamosh>();
  Frames(1);
  EXPECT_FALSE(ScreenEffectStage::Contains(mosh));
  mosh->SetEntropy(1);
  mosh->Glitch();
  // Glitch() registers the effect at once, without waiting for a frame.
  EXPECT_TRUE(ScreenEffectStage::Contains(mosh));
  Frames(3);
  EXPECT_EQ(mosh->GlitchFrames(), 3);
  ASSERT_NE(mosh->CurrentMaterial(), nullptr);
  EXPECT_FLOAT_EQ(mosh->CurrentMaterial()->GetFloat("_Entropy"), 1.0f);
  // Switched off mid-glitch it leaves the stage, and returns with its object.
  mosh->GetGameObject().SetActive(false);
  EXPECT_FALSE(ScreenEffectStage::Contains(mosh));
  mosh->GetGameObject().SetActive(true);
  EXPECT_TRUE(ScreenEffectStage::Contains(mosh));
  mosh->Reset();
  EXPECT_FALSE(mosh->Triggered());
  EXPECT_FALSE(ScreenEffectStage::Active());
  Frames(2);
  // Reset() leaves the count of glitched frames as it was, and the two frames after it add nothing
  // because the effect is off the stage.
  EXPECT_EQ(mosh->GlitchFrames(), 3);
}

// Out-of-range input is pulled to the nearer end, so -1 gives 0 and 7 gives 1. NaN needs its own
// row because every ordered comparison with it is false, so a plain min/max clamp can let it
// through; here it must become 0, while infinity becomes 1.
TEST_F(ScreenStage, DatamoshEntropyIsClampedToTheUnitRange) {
  auto* mosh = GameObject::Create("Glitch")->AddComponent<Datamosh>();
  struct Case {
    float in, out;
  };
  for (Case c : {Case{-1, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{7, 1},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{std::numeric_limits<float>::infinity(), 1}}) {
    mosh->SetEntropy(c.in);
    EXPECT_FLOAT_EQ(mosh->Entropy(), c.out) << c.in;
  }
}

}  // namespace
}  // namespace engine
