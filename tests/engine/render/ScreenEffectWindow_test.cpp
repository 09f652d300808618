// The screen-effect stage in a real window: effects see the finished screen, overlay
// interface included, and the datamosh glitch moves blocks of it until it is reset.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Datamosh.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/ScreenEffectStage.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/InvertShader.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

const char* const kInvert = test::kInvertShader;

class InvertScreen : public IImageEffect {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>(shaderfile::Parse(kInvert, "invert"));
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
    Graphics::Blit(source, destination, material.get());
  }
};

bool Same(Rgba8 a, Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

double ShareChanged(const Image& a, const Image& b) {
  long changed = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) changed += !Same(a.At(x, y), b.At(x, y), 8);
  return static_cast<double>(changed) / (static_cast<double>(a.Width()) * a.Height());
}

class ScreenEffectWindow : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
  }
};

TEST_F(ScreenEffectWindow, AScreenEffectSeesTheOverlayInterfaceToo) {
  if (IsSkipped()) return;
  // The interface test scene: a camera and overlay canvases with images and text.
  SceneManager::LoadScene("UITest");
  const Image plain = Shot("screen_effect_plain.png", 3);
  InvertScreen invert;
  ScreenEffectStage::Add(&invert);
  const Image inverted = Shot("screen_effect_inverted.png", 2);
  ScreenEffectStage::Remove(&invert);
  long matching = 0, total = 0;
  for (int y = 0; y < plain.Height(); y += 7)
    for (int x = 0; x < plain.Width(); x += 7) {
      const Rgba8 p = plain.At(x, y), q = inverted.At(x, y);
      matching += Same(Rgba8{static_cast<uint8_t>(255 - p.r), static_cast<uint8_t>(255 - p.g),
                             static_cast<uint8_t>(255 - p.b), 255},
                       q, 3);
      ++total;
    }
  // Every pixel, interface and background alike, went through the effect.
  EXPECT_GT(matching, total * 99 / 100);
}

TEST_F(ScreenEffectWindow, TheGlitchMovesBlocksOfTheScreenAndResetGivesTheCleanImage) {
  if (IsSkipped()) return;
  SceneManager::LoadScene("UITest");
  const Image clean = Shot("datamosh_clean.png", 3);
  auto* mosh = GameObject::Create("Glitch")->AddComponent<Datamosh>();
  mosh->SetEntropy(1);
  mosh->Glitch();
  const Image glitched = Shot("datamosh_glitched.png", 12);
  EXPECT_GT(ShareChanged(clean, glitched), 0.03);
  mosh->Reset();
  const Image after = Shot("datamosh_reset.png", 1);
  EXPECT_LT(ShareChanged(clean, after), 0.002);
  // A weak glitch moves fewer pixels than a full one.
  mosh->SetEntropy(0.2f);
  mosh->Glitch();
  const Image weak = Shot("datamosh_weak.png", 12);
  mosh->Reset();
  EXPECT_GT(ShareChanged(clean, weak), 0.0);
  EXPECT_LT(ShareChanged(clean, weak), ShareChanged(clean, glitched));
}

// On the stage the glitch copies only its held blocks from the previous frame; anywhere else
// its shader decides per pixel. Over a black frame with a white previous one, the shader
// shows white exactly in the blocks the stage would copy.
TEST_F(ScreenEffectWindow, TheBlocksTheStageCopiesAreTheOnesTheShaderHolds) {
  if (IsSkipped()) return;
  const glm::ivec2 size(200, 120);  // a last column and row of part blocks
  constexpr int kBlock = 24;
  auto black = std::make_shared<Texture2D>(Image(size.x, size.y, {0, 0, 0, 255}), false);
  RenderTexture target(size.x, size.y, 0);
  Material shader(RenderAssets::GetShader("shaders/Datamosh.shader"));
  shader.SetTexture("_PreviousTex", Texture2D::White());
  struct Case {
    float entropy, glitchSeed, frameSeed;
  };
  for (const Case c : {Case{1, 3, 17}, Case{0.5f, 100, 2000}, Case{1, 4095, 0}, Case{0.2f, 77, 3001}}) {
    SCOPED_TRACE("entropy " + std::to_string(c.entropy) + ", seeds " + std::to_string(c.glitchSeed) + " " +
                 std::to_string(c.frameSeed));
    shader.SetFloat("_Entropy", c.entropy);
    shader.SetVector("_Block", {kBlock, 0, c.glitchSeed, c.frameSeed});
    Graphics::Blit(*black, &target, &shader);
    const Image out = Graphics::Renderer().ReadTexture(target);
    std::vector<BlitRect> held;
    Datamosh::HeldBlocks(size, kBlock, 0, c.entropy, c.glitchSeed, c.frameSeed, held);
    int blocks = 0, agree = 0;
    for (int by = 0; by * kBlock < size.y; ++by)
      for (int bx = 0; bx * kBlock < size.x; ++bx) {
        const glm::vec2 centre((bx * kBlock + std::min(kBlock, size.x - bx * kBlock) / 2.0f) / size.x,
                               (by * kBlock + std::min(kBlock, size.y - by * kBlock) / 2.0f) / size.y);
        bool listed = false;
        for (const BlitRect& r : held)
          listed = listed || (centre.x > r.destination.x && centre.x < r.destination.z &&
                              centre.y > r.destination.y && centre.y < r.destination.w);
        const Image::Pixel p = out.At(static_cast<int>(centre.x * size.x), size.y - 1 - static_cast<int>(centre.y * size.y));
        ++blocks;
        agree += listed == (p.r > 128);
      }
    EXPECT_EQ(agree, blocks);
    if (c.entropy == 1) {
      EXPECT_GT(held.size(), 10u);
    }
  }
}

}  // namespace
}  // namespace engine
