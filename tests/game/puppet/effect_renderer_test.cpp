// The fluid effect's targets headless: the null renderer runs the camera's image hook,
// so when textures are made, rebound and announced can be checked without a window.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "game/puppet/EffectRenderer.h"
#include "game/puppet/MaskFix.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {

// Runs an EffectRenderer on a main camera, with a second, disabled camera as its FluidCamera, and
// checks its fluid and blur textures after whole frames. SetUp wires the cameras and both
// materials and counts announcements in ready; each test then steps Frames and compares textures,
// materials and that count. Resizing goes through the null renderer's native size, which is what
// forces a rebuild. The last test adds MaskFix and follows how its mask is toggled by those
// rebuilds.
class FluidEffect : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::RenderSystem::Install();
    // The event is static, so it outlives the fixture and is not tied to one effect. Subscribing
    // before the effect exists means its first announcement is counted too.
    EffectRenderer::OnRenderTextureReady.Add(engine::HandlerKey::Tagged(this, &ready), [this] { ++ready; });
    auto* go = engine::GameObject::Create("Main");
    main = go->AddComponent<engine::Camera>();
    auto* fluidObject = engine::GameObject::Create("Fluid");
    fluid = fluidObject->AddComponent<engine::Camera>();
    fluid->SetEnabled(false);
    effect = go->AddComponent<EffectRenderer>();
    effect->FluidCamera = fluid;
    effect->Material = engine::RenderAssets::GetMaterial("materials/FluidComposite.json");
    effect->BlurMaterial = engine::RenderAssets::GetMaterial("materials/UIBlur.json");
  }
  void TearDown() override {
    // The key must match the one used in SetUp. The handler captures this, so leaving it
    // registered would let a later test's frame write into a destroyed fixture.
    EffectRenderer::OnRenderTextureReady.Remove(engine::HandlerKey::Tagged(this, &ready));
    EngineFixture::TearDown();
  }
  // The cast is unchecked and holds only while the installed renderer is the null one.
  engine::NullRenderer& Null() { return static_cast<engine::NullRenderer&>(engine::Graphics::Renderer()); }
  int ready = 0;
  engine::Camera* main = nullptr;
  engine::Camera* fluid = nullptr;
  EffectRenderer* effect = nullptr;
};

TEST_F(FluidEffect, TheFirstFrameMakesBothTargetsAtTheCameraSizeAndSaysSoOnce) {
  Frames(1);
  ASSERT_TRUE(effect->FluidTexture());
  ASSERT_TRUE(effect->BlurTexture());
  EXPECT_EQ(effect->FluidTexture()->Width(), main->PixelWidth());
  EXPECT_EQ(effect->FluidTexture()->Height(), main->PixelHeight());
  EXPECT_EQ(effect->BlurTexture()->Width(), main->PixelWidth());
  EXPECT_EQ(effect->FluidTexture()->SharedDepth(), effect->BlurTexture()) << "drawn over the depth the camera drew";
  EXPECT_TRUE(effect->BlurTexture()->useMipmaps);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(fluid->TargetTexture, effect->FluidTexture());
  EXPECT_EQ(effect->Material->GetTexture("Fluid"), effect->FluidTexture());
  EXPECT_EQ(effect->BlurMaterial->GetTexture("_Blur"), effect->BlurTexture());
  EXPECT_EQ(fluid->ProjectionMatrix(), main->ProjectionMatrix());
}

TEST_F(FluidEffect, AnUnchangedSizeKeepsTheTargetsAndANewHeightRebuildsThem) {
  Frames(1);
  const auto first = effect->FluidTexture();
  const auto firstBlur = effect->BlurTexture();
  Frames(3);
  EXPECT_EQ(effect->FluidTexture(), first);
  EXPECT_EQ(effect->BlurTexture(), firstBlur);
  // Four frames at one size give a single announcement; the resize below brings the count to 2.
  EXPECT_EQ(ready, 1);
  Null().SetNativeSize({1280, 600});
  Frames(1);
  EXPECT_NE(effect->FluidTexture(), first);
  EXPECT_EQ(effect->FluidTexture()->Height(), 600);
  EXPECT_EQ(effect->BlurMaterial->GetTexture("_Blur"), effect->BlurTexture());
  EXPECT_EQ(ready, 2);
}

TEST_F(FluidEffect, WithRenderFluidOffTheFluidIsLeftAloneAndBlurStillFed) {
  effect->RenderFluid = false;
  Frames(2);
  EXPECT_EQ(fluid->TargetTexture, nullptr);
  EXPECT_EQ(effect->Material->GetTexture("Fluid"), engine::RenderAssets::GetMaterial("materials/FluidComposite.json")->GetTexture("Fluid"));
  EXPECT_NE(effect->Material->GetTexture("Fluid"), effect->FluidTexture());
  EXPECT_EQ(effect->BlurMaterial->GetTexture("_Blur"), effect->BlurTexture());
  // Both targets are still made and announced; the switch only keeps them from the fluid camera
  // and the composite material.
  EXPECT_EQ(ready, 1);
}

TEST_F(FluidEffect, AMissingPieceIsLoggedOnceAndTheImageGoesThrough) {
  struct Case {
    const char* missing;
    void (*clear)(EffectRenderer&);
  };
  const Case cases[] = {
      {"FluidCamera", [](EffectRenderer& e) { e.FluidCamera.Reset(); }},
      {"Material", [](EffectRenderer& e) { e.Material = nullptr; }},
      {"BlurMaterial", [](EffectRenderer& e) { e.BlurMaterial = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    auto* go = engine::GameObject::Create("Other");
    go->AddComponent<engine::Camera>();
    auto* e = go->AddComponent<EffectRenderer>();
    e->FluidCamera = fluid;
    e->Material = effect->Material;
    e->BlurMaterial = effect->BlurMaterial;
    // Clears one reference on the new effect only, before its first frame. The fixture's own
    // effect stays complete and keeps running, so it adds no error to the count.
    c.clear(*e);
    engine::LogCapture log;
    Frames(3);
    // Three frames with the piece missing still give one error, so the report is not repeated per
    // frame.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.missing));
    EXPECT_FALSE(e->FluidTexture());
    // Removes this case's camera and effect so that only one incomplete effect is live at a time.
    engine::DestroyImmediate(go);
  }
}

class Flag : public engine::Component {
 public:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0, disables = 0;
};

TEST_F(FluidEffect, MaskFixSwitchesItsMaskOffAndOnAtEveryRebuild) {
  auto* go = engine::GameObject::Create("Mask");
  auto* mask = go->AddComponent<Flag>();
  auto* fix = go->AddComponent<MaskFix>();
  fix->Mask = mask;
  auto* idle = engine::GameObject::Create("Idle")->AddComponent<MaskFix>();  // no mask: nothing
  (void)idle;
  Frames(1);
  EXPECT_EQ(mask->disables, 1);
  // One enable comes from adding the component to an active object, the second from the off-and-on
  // switch when the first frame makes the targets; that switch is also the single disable.
  EXPECT_EQ(mask->enables, 2);
  EXPECT_TRUE(mask->Enabled());
  // A mask the scene had switched off ends switched on.
  mask->SetEnabled(false);
  Null().SetNativeSize({640, 360});
  Frames(1);
  EXPECT_TRUE(mask->Enabled());
  // Disabled, the fix misses rebuilds.
  fix->SetEnabled(false);
  // Taken after the earlier rebuilds, so the check below sees only what the next resize does.
  const int before = mask->enables;
  Null().SetNativeSize({800, 450});
  Frames(1);
  EXPECT_EQ(mask->enables, before);
}

}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
