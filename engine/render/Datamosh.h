#pragma once
// A glitch of the whole screen on the screen-effect stage: while triggered, blocks of the
// screen keep the previous frame's content and slide, so the picture smears in square
// pieces. `entropy` (0..1) sets how many blocks hold and how far they move. Reset ends
// the glitch: the next frame is the clean image. Untriggered the effect costs nothing
// (it leaves the stage). Put it on an object of its own, not on a camera's.
// Main thread only.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/Random.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

class Material;

class Datamosh : public Component, public IImageEffect {
 public:
  STRIDEON_COMPONENT_TYPE("Datamosh")

  // Scene settings: block edge and the largest slide per frame, in screen pixels, and
  // the seed of the blocks' draw.
  int BlockSize = 24;
  float MaxSlide = 8.0f;
  int Seed = 1;

  float Entropy() const { return entropy_; }
  // Clamped to [0, 1]; NaN counts as 0.
  void SetEntropy(float entropy);
  // Starts the glitch (again: a new draw of blocks).
  void Glitch();
  // Ends the glitch at once.
  void Reset();
  bool Triggered() const { return triggered_; }
  // Frames drawn with the glitch since it was triggered.
  long GlitchFrames() const { return frames_; }
  // The material the last frame drew with (none before the first glitched frame).
  const Material* CurrentMaterial() const { return material_.get(); }

  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override;

  // The blocks of a screen of `size` pixels that hold the previous frame this frame, each
  // where it lands and where in the previous frame it comes from (its slide): the same
  // draw as the effect's shader makes per pixel, for the glitch's and the frame's seeds.
  static void HeldBlocks(glm::ivec2 size, int blockSize, float maxSlide, float entropy, float glitchSeed,
                         float frameSeed, std::vector<BlitRect>& out);
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float entropy_ = 0.0f;
  bool triggered_ = false;
  long frames_ = 0;
  float glitchSeed_ = 0.0f;
  Random random_;
  bool seeded_ = false;
  std::shared_ptr<Material> material_;
  std::vector<BlitRect> blocks_;
};

}  // namespace engine
