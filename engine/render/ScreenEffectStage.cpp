/*
 * Runs the registered image effects in turn over the drawn screen and keeps the result for the
 * next frame. One static Stage holds the effect list, a source copy of the screen and the last
 * picture shown. Run fills the source before each effect and stores the screen once they are done.
 * The list holds raw pointers it does not own, so an effect must be removed before it is
 * destroyed.
 */
#include "engine/render/ScreenEffectStage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Stage {
  std::vector<IImageEffect*> effects;
  std::shared_ptr<RenderTexture> source, previous;
  // The previous frame ran the stage at this size: `previous` holds what it showed.
  bool previousValid = false;
  bool running = false;
};

Stage& S() {
  static Stage s;
  return s;
}

std::shared_ptr<RenderTexture>& Sized(std::shared_ptr<RenderTexture>& slot, glm::ivec2 size) {
  if (!slot) {
    slot = std::make_shared<RenderTexture>(size.x, size.y, 0);
    slot->wrap = WrapMode::Clamp;
    slot->filter = FilterMode::Point;
  }
  return slot;
}

}  // namespace

void ScreenEffectStage::Add(IImageEffect* effect) {
  if (!effect || Contains(effect)) return;
  S().effects.push_back(effect);
}

void ScreenEffectStage::Remove(IImageEffect* effect) {
  auto& v = S().effects;
  v.erase(std::remove(v.begin(), v.end(), effect), v.end());
  // If another effect is added before the next Run, that Run never sees an empty list, so the old
  // picture has to be invalidated here.
  if (v.empty()) S().previousValid = false;
}

bool ScreenEffectStage::Contains(const IImageEffect* effect) {
  const auto& v = S().effects;
  return std::find(v.begin(), v.end(), effect) != v.end();
}

bool ScreenEffectStage::Active() { return !S().effects.empty(); }

std::shared_ptr<RenderTexture> ScreenEffectStage::PreviousFrame() { return S().previous; }

bool ScreenEffectStage::Running() { return S().running; }

void ScreenEffectStage::Run(IRenderer& renderer) {
  Stage& s = S();
  if (s.effects.empty()) {
    s.previousValid = false;
    return;
  }
  const glm::ivec2 size = renderer.ScreenSize();
  RenderTexture& source = *Sized(s.source, size);
  RenderTexture& previous = *Sized(s.previous, size);
  const bool sameSize = previous.Width() == size.x && previous.Height() == size.y;
  renderer.CopyScreen(source);
  if (!s.previousValid || !sameSize) renderer.CopyScreen(previous);
  // A copy: an effect may remove itself (or another) while it runs.
  const std::vector<IImageEffect*> effects = s.effects;
  for (size_t k = 0; k < effects.size(); ++k) {
    // An earlier effect may have removed this one, and perhaps destroyed it, so the pointer is
    // looked up before it is followed. Effects added during the loop wait for the next Run.
    if (!Contains(effects[k])) continue;
    // Gives each later effect the output of those before it; the first uses the copy taken above.
    if (k > 0) renderer.CopyScreen(source);
    s.running = true;
    GuardedCall([&] { effects[k]->OnRenderImage(source, nullptr); });
    s.running = false;
  }
  if (s.effects.empty()) {
    s.previousValid = false;
    return;
  }
  // Taken after the last effect, so the stored picture includes what the effects drew.
  renderer.CopyScreen(previous);
  s.previousValid = true;
}

void ScreenEffectStage::Clear() {
  Stage& s = S();
  s.effects.clear();
  s.source.reset();
  s.previous.reset();
  s.previousValid = false;
}

}  // namespace engine
