#pragma once
#include <optional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Color.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// One mesh drawn with one material under a model matrix.
struct DrawItem {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1};
  int layer = 0;
  bool castShadows = true;
  bool receiveShadows = true;
  // The cube map of the reflection probe serving this item (null: none), which a material
  // with "_Reflectivity" above 0 samples.
  const Texture* reflection = nullptr;
};

// The directional light. Direction is the way the light travels.
struct SunLight {
  glm::vec3 direction{0, -1, 0};
  Color color{1, 1, 1, 1};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 1.0f;
};

// What a frame draws, plain data built by the scene layer or by hand.
struct RenderScene {
  std::vector<DrawItem> items;
  // Canvases by sorting order: overlays after every camera, camera-space ones
  // with their camera, world ones with every camera.
  std::vector<UiDrawList> ui;
  std::optional<SunLight> sun;
  // Further directional lights, drawn without shadows (at most two are drawn).
  std::vector<SunLight> fills;
  // Whether overlay canvases go on the screen after this call's cameras (a frame drawn
  // in several calls draws them in its last).
  bool overlays = true;
  // False for a headless frame no one will see: the list holds no items, lights or
  // canvas meshes (contributors only bring their state up to date, as the canvases'
  // layout), and the null renderer counts the draws when asked (see IRenderer::Stats).
  bool picture = true;
  Color ambient{0.25f, 0.25f, 0.28f, 1.0f};
};

}  // namespace engine
