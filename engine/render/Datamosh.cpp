/*
 * Smears the screen by keeping blocks of the previous frame and sliding them. Glitch draws a seed
 * and joins the screen-effect stage, which then needs OnRenderImage for each frame; that either
 * patches the held blocks onto the screen or runs the shader over the whole picture. Disabling
 * leaves the stage but keeps the trigger, so enabling resumes the glitch, while Reset ends it.
 */
#include "engine/render/Datamosh.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/ScreenEffectStage.h"
#include "engine/render/Texture.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::Datamosh, "Datamosh");

namespace engine {

namespace {
constexpr const char* kShader = "shaders/Datamosh.shader";

// The shader's hash, in the same single-precision steps.
float Hash(glm::vec2 p, float seed) {
  // The result lies in [0, 1). Constants and order of steps must match the shader, or the two
  // paths of OnRenderImage hold different blocks.
  p = glm::fract(p * glm::vec2(0.1031f, 0.1030f) + seed * 0.0137f);
  p += glm::dot(p, glm::vec2(p.y, p.x) + 33.33f);
  return glm::fract((p.x + p.y) * p.x);
}

}  // namespace

void Datamosh::HeldBlocks(glm::ivec2 size, int blockSize, float maxSlide, float entropy, float glitchSeed,
                          float frameSeed, std::vector<BlitRect>& out) {
  out.clear();
  if (size.x <= 0 || size.y <= 0) return;
  const int edge = std::max(blockSize, 1);
  const glm::vec2 full(size);
  for (int by = 0; by * edge < size.y; ++by)
    for (int bx = 0; bx * edge < size.x; ++bx) {
      const glm::vec2 block(static_cast<float>(bx), static_cast<float>(by));
      // The glitch seed holds the same blocks from frame to frame, the frame seed adds others that
      // flicker. Full entropy holds about half of them (0.45 + 0.55 * 0.1); at 0 neither test can
      // pass.
      if (!(Hash(block, glitchSeed) < 0.45f * entropy || Hash(block, frameSeed) < 0.1f * entropy)) continue;
      const glm::vec2 direction =
          glm::vec2(Hash(block, glitchSeed + 1.0f), Hash(block, glitchSeed + 2.0f)) * 2.0f - 1.0f;
      // Whole pixels, up to maxSlide * entropy each way: 8 at entropy 0.5 gives at most 4. It
      // depends on the glitch seed alone, so a held block keeps moving the same way.
      const glm::vec2 slide = glm::round(direction * maxSlide * entropy);
      const glm::vec2 low(static_cast<float>(bx * edge), static_cast<float>(by * edge));
      // Cuts the last column and row at the screen's edge: with blocks of 24 on a width of 100,
      // the fifth spans 96 to 100.
      const glm::vec2 high = glm::min(low + static_cast<float>(edge), full);
      BlitRect r;
      r.destination = glm::vec4(low / full, high / full);
      r.source = glm::vec4((low - slide) / full, (high - slide) / full);
      out.push_back(r);
    }
}

// NaN is tested first because std::clamp would pass it through.
void Datamosh::SetEntropy(float entropy) { entropy_ = std::isnan(entropy) ? 0.0f : std::clamp(entropy, 0.0f, 1.0f); }

void Datamosh::Glitch() {
  // Seeded at the first glitch only: later ones continue the sequence, and changing Seed after
  // that has no effect.
  if (!seeded_) {
    random_.Seed(static_cast<uint64_t>(static_cast<uint32_t>(Seed)));
    seeded_ = true;
  }
  triggered_ = true;
  frames_ = 0;
  glitchSeed_ = static_cast<float>(random_.Below(4096));
  if (IsActiveAndEnabled()) ScreenEffectStage::Add(this);
}

void Datamosh::Reset() {
  triggered_ = false;
  ScreenEffectStage::Remove(this);
}

void Datamosh::OnEnable() {
  if (triggered_) ScreenEffectStage::Add(this);
}

void Datamosh::OnDisable() { ScreenEffectStage::Remove(this); }

void Datamosh::OnRenderImage(RenderTexture& source, RenderTexture* destination) {
  if (!triggered_) {
    Graphics::Blit(source, destination);
    return;
  }
  if (!material_) material_ = std::make_shared<Material>(RenderAssets::GetShader(kShader));
  // Drawn from the same generator as the glitch seed, so the number of frames shown also decides
  // the next glitch's blocks.
  const float frameSeed = static_cast<float>(random_.Below(4096));
  material_->SetFloat("_Entropy", entropy_);
  material_->SetVector("_Block", {static_cast<float>(std::max(BlockSize, 1)), std::max(MaxSlide, 0.0f), glitchSeed_,
                                  frameSeed});
  const std::shared_ptr<RenderTexture> previous = ScreenEffectStage::PreviousFrame();
  if (previous) material_->SetTexture("_PreviousTex", previous);
  if (!destination && previous && ScreenEffectStage::Running()) {
    // The screen holds this frame already: only the held blocks change, each copied from
    // where it slides from in the previous frame (a copy of part of the screen instead of
    // a pass of the shader over all of it).
    HeldBlocks({source.Width(), source.Height()}, BlockSize, std::max(MaxSlide, 0.0f), entropy_, glitchSeed_,
               frameSeed, blocks_);
    Graphics::BlitRects(*previous, nullptr, nullptr, blocks_);
  } else {
    Graphics::Blit(source, destination, material_.get());
  }
  ++frames_;
}

void Datamosh::Visit(FieldVisitor& v) {
  v.Field("entropy", entropy_);
  v.Field("BlockSize", BlockSize);
  v.Field("MaxSlide", MaxSlide);
  v.Field("Seed", Seed);
  // Visiting may write the field directly, past the setter, so its range is restored here.
  SetEntropy(entropy_);
}

}  // namespace engine
