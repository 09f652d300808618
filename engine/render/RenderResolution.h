#pragma once
#include <glm/vec2.hpp>

namespace engine {

// How large the screen buffer is against the window's native size. The buffer
// is never larger than the window; Present() scales it to the whole window.
struct RenderResolution {
  // Pixels asked for: (0, 0) the native size; (0, h) h lines at the window's
  // aspect ratio; (w, h) exactly that, each capped at the native size.
  glm::ivec2 size{0, 0};
  // Factors of the scalable buffers, applied last (truncated, at least 1 pixel).
  glm::vec2 scale{1, 1};

  glm::ivec2 For(glm::ivec2 native) const;
  // The size before `scale`: what the interface lays out and draws at, so that a lower
  // render scale blurs the scene only.
  glm::ivec2 Unscaled(glm::ivec2 native) const;
};

}  // namespace engine
