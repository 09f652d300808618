#pragma once
// A canvas's geometry for one frame: vertices in the canvas's own space, drawn
// under `model` in batches that share a material and a stencil state. A batch binds
// two textures at once, a picture's and a glyph page, and each vertex says which it
// samples (or neither), so images and labels in turn still draw in one call.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Material;
class Texture;

// What a vertex samples.
enum class UiSource : uint8_t {
  Picture = 0,  // the batch's picture texture
  Glyphs = 1,   // the batch's glyph page
  Plain = 2,    // no texture: the vertex colour alone
};

struct UiVertex {
  glm::vec3 position{0};
  uint8_t color[4] = {255, 255, 255, 255};
  glm::vec2 uv{0};
  UiSource source = UiSource::Plain;
  uint8_t pad[3] = {0, 0, 0};
};

enum class UiStencil : uint8_t {
  Test = 0,     // draw where the stencil equals `stencilRef` (0: everywhere unmasked)
  Push = 1,     // a mask: where the stencil equals ref - 1, raise it to ref
  Pop = 2,      // the same mask again: lower ref back to ref - 1
};

struct UiBatch {
  const Texture* texture = nullptr;    // the picture texture; none: white
  const Texture* glyphs = nullptr;     // the glyph page; none: white
  const Material* material = nullptr;  // none: the default UI material
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  int stencilRef = 0;
  UiStencil stencil = UiStencil::Test;
  bool colorWrite = true;
};

enum class UiSpace : uint8_t { Overlay = 0, Camera = 1, World = 2 };

struct UiDrawList {
  UiSpace space = UiSpace::Overlay;
  uint64_t cameraId = 0;  // the camera of a camera-space canvas
  int sortingOrder = 0;
  glm::mat4 model{1};
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
};

}  // namespace engine
