#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Color.h"

namespace engine {

class LineBatch;
class Material;
class RenderTexture;

// The numbers are those scene files use.
enum class ClearMode {
  Skybox = 1,      // the renderer's sky colour
  SolidColor = 2,  // the camera's background colour
  DepthOnly = 3,
  Nothing = 4
};
constexpr std::pair<int64_t, int64_t> EnumLimits(ClearMode) { return {1, 4}; }

// Lines drawn by a camera after its scene, through their own material, each
// batch under its own matrix.
struct LineDraw {
  const LineBatch* batch = nullptr;
  const Material* material = nullptr;
  glm::mat4 matrix{1};
};

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};
};

// Everything a renderer needs to know about one camera for one frame. The
// world is left-handed (x right, y up, z forward); a camera looks along the
// +z axis of its rotation. Screen points are in pixels from the lower left
// corner of the camera's viewport target; their z is the distance in front of
// the camera along its forward axis.
struct CameraView {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  bool orthographic = false;
  float fieldOfView = 60.0f;       // vertical, degrees
  float orthographicSize = 5.0f;   // half the visible height, metres
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  ClearMode clear = ClearMode::Skybox;
  Color background{0.19f, 0.30f, 0.47f, 1.0f};
  uint32_t cullingMask = 0xffffffffu;  // bit n: layer n is drawn
  float depth = 0;                     // lower draws first
  glm::vec4 viewport{0, 0, 1, 1};      // x, y, width, height as fractions of the target
  RenderTexture* target = nullptr;     // null: the screen
  // Set: the projection whatever the fields above say (one camera copying another's).
  std::optional<glm::mat4> projection;
  uint64_t cameraId = 0;               // the camera component's instance id
  std::vector<LineDraw> lines;

  // Pixel size of the viewport on a target of the given size.
  glm::ivec2 PixelSize(glm::ivec2 targetSize) const;
  // World to eye space; the eye space is OpenGL's (looking down -z), so this
  // mirrors the world's z axis.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::ivec2 targetSize) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::ivec2 targetSize) const;
  Ray ScreenPointToRay(const glm::vec2& screen, glm::ivec2 targetSize) const;
  glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
};

}  // namespace engine
