// The image-effect hook headless: the null renderer runs it with textures that hold no
// pixels, so code that builds targets on it can be tested without a window.
#include "engine/render/ImageEffect.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Logs the call and then blits, so that every effect in a chain passes an image on. Sizes are
// copied during the call, while the texture addresses are kept only to be compared by the tests
// afterwards.
class Recorder : public Component, public IImageEffect {
 public:
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
    calls.push_back({&source, destination, source.Width(), source.Height()});
    Graphics::Blit(source, destination);
  }
  struct Call {
    RenderTexture* source;
    RenderTexture* destination;
    int width, height;
  };
  std::vector<Call> calls;
};

// Offers a texture of its own for the camera to draw into.
class OwnTarget : public Recorder {
 public:
  // Ignores the size it is asked for, so a test can offer a texture that does not fit. With
  // nothing offered it returns null. The shared pointer keeps ownership and the camera only
  // borrows the raw one.
  RenderTexture* ImageTarget(glm::ivec2) override { return offered.get(); }
  std::shared_ptr<RenderTexture> offered;
};

class ImageEffects : public test::EngineFixture {
 protected:
  void SetUp() override {
    // The base fixture comes first; the render system is then installed on top of it, before a
    // test makes its cameras.
    EngineFixture::SetUp();
    RenderSystem::Install();
  }
  Camera* MakeCamera(const char* name) {
    auto* go = GameObject::Create(name);
    return go->AddComponent<Camera>();
  }
};

TEST_F(ImageEffects, EachFrameHandsTheCameraImageAtItsPixelSizeToItsEffectsInOrder) {
  Camera* cam = MakeCamera("Main");
  auto* first = cam->GetGameObject().AddComponent<Recorder>();
  auto* second = cam->GetGameObject().AddComponent<Recorder>();
  // Two frames with one call per effect per frame give the two calls expected of each recorder.
  Frames(2);
  const glm::ivec2 screen = Graphics::ScreenSize();
  ASSERT_EQ(first->calls.size(), 2u);
  ASSERT_EQ(second->calls.size(), 2u);
  EXPECT_EQ(first->calls[0].width, screen.x);
  EXPECT_EQ(first->calls[0].height, screen.y);
  // The first writes the second's source; the last writes the screen.
  EXPECT_NE(first->calls[0].destination, nullptr);
  // The same address on both sides proves that the second effect reads the very texture the first
  // one wrote.
  EXPECT_EQ(first->calls[0].destination, second->calls[0].source);
  EXPECT_EQ(second->calls[0].destination, nullptr);
}

TEST_F(ImageEffects, ADisabledEffectIsSkippedAndACameraWithATargetHandsItOn) {
  Camera* cam = MakeCamera("Eye");
  cam->TargetTexture = std::make_shared<RenderTexture>(64, 32);
  // The left half of a 64 x 32 target: 0.5 * 64 = 32 wide and 1 * 32 = 32 high, which is the
  // source size expected below.
  cam->Rect = {0, 0, 0.5f, 1};
  auto* off = cam->GetGameObject().AddComponent<Recorder>();
  // Disabled before the first frame runs, so its log must stay empty rather than merely stop
  // growing.
  off->SetEnabled(false);
  auto* on = cam->GetGameObject().AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(off->calls.empty());
  ASSERT_EQ(on->calls.size(), 1u);
  EXPECT_EQ(on->calls[0].destination, cam->TargetTexture.get());
  EXPECT_EQ(on->calls[0].width, 32);
  EXPECT_EQ(on->calls[0].height, 32);
}

TEST_F(ImageEffects, TheFirstEffectsOwnTargetOfTheCamerasSizeWithDepthIsDrawnIntoAndHandedBack) {
  const glm::ivec2 screen = Graphics::ScreenSize();
  struct Case {
    const char* name;
    glm::ivec2 size;
    int depthBits;
    bool taken;
  };
  // An offer is taken only when both conditions hold. The second row misses by a single column of
  // pixels, the third has the right size but zero depth bits.
  const Case cases[] = {
      {"the camera's size, with depth", screen, 24, true},
      {"another size", screen - glm::ivec2(1, 0), 24, false},
      {"no depth buffer", screen, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera("Main");
    auto* first = cam->GetGameObject().AddComponent<OwnTarget>();
    first->offered = std::make_shared<RenderTexture>(c.size.x, c.size.y, c.depthBits);
    Frames(1);
    ASSERT_EQ(first->calls.size(), 1u);
    // Covers both outcomes: the source is the offered texture when it was taken, and some other
    // texture when it was refused.
    EXPECT_EQ(first->calls[0].source == first->offered.get(), c.taken);
    EXPECT_EQ(first->calls[0].width, screen.x) << "the camera's image is always of its size";
    // Removes this case's camera at once, so that the next case's frame runs with its own camera
    // alone.
    DestroyImmediate(&cam->GetGameObject());
  }
  // Only the first effect is asked.
  Camera* cam = MakeCamera("Main");
  auto* first = cam->GetGameObject().AddComponent<Recorder>();
  auto* second = cam->GetGameObject().AddComponent<OwnTarget>();
  // This offer would be accepted from a first effect, with the screen's size and 24 depth bits, so
  // only its place in the order can rule it out.
  second->offered = std::make_shared<RenderTexture>(screen.x, screen.y, 24);
  Frames(1);
  ASSERT_EQ(second->calls.size(), 1u);
  EXPECT_NE(first->calls[0].source, second->offered.get());
  EXPECT_NE(second->calls[0].source, second->offered.get());
}

TEST_F(ImageEffects, ACameraDrawsWithAProjectionCopiedFromAnother) {
  Camera* wide = MakeCamera("Wide");
  wide->FieldOfView = 90;
  Camera* narrow = MakeCamera("Narrow");
  narrow->FieldOfView = 20;
  const Vec3 point(1, 0.5f, 5);
  // Guards the test itself: were the two projections alike from the start, the equalities after
  // the copy would prove nothing.
  ASSERT_NE(narrow->WorldToScreenPoint(point), wide->WorldToScreenPoint(point));
  narrow->SetProjectionMatrix(wide->ProjectionMatrix());
  EXPECT_EQ(narrow->ProjectionMatrix(), wide->ProjectionMatrix());
  // Both cameras stand at the same default pose, so equal matrices must put the point at the same
  // place on screen.
  const Vec3 a = narrow->WorldToScreenPoint(point), b = wide->WorldToScreenPoint(point);
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  // Resetting drops the copied matrix, after which the two fields of view tell the cameras apart
  // again.
  narrow->ResetProjectionMatrix();
  EXPECT_NE(narrow->ProjectionMatrix(), wide->ProjectionMatrix());
}

}  // namespace
}  // namespace engine
