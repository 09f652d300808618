#include "engine/render/Datamosh.h"

#include <algorithm>
#include <cmath>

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
}

void Datamosh::SetEntropy(float entropy) { entropy_ = std::isnan(entropy) ? 0.0f : std::clamp(entropy, 0.0f, 1.0f); }

void Datamosh::Glitch() {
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
  material_->SetFloat("_Entropy", entropy_);
  material_->SetVector("_Block", {static_cast<float>(std::max(BlockSize, 1)), std::max(MaxSlide, 0.0f), glitchSeed_,
                                  static_cast<float>(random_.Below(4096))});
  if (auto previous = ScreenEffectStage::PreviousFrame()) material_->SetTexture("_PreviousTex", previous);
  Graphics::Blit(source, destination, material_.get());
  ++frames_;
}

void Datamosh::Visit(FieldVisitor& v) {
  v.Field("entropy", entropy_);
  v.Field("BlockSize", BlockSize);
  v.Field("MaxSlide", MaxSlide);
  v.Field("Seed", Seed);
  SetEntropy(entropy_);
}

}  // namespace engine
