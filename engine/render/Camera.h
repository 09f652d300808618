#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/render/CameraView.h"
#include "engine/render/LineBatch.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

class Material;
class RenderTexture;

// A view into the scene along its object's forward (+z) axis. Every active and
// enabled camera draws each frame, in depth order, into its target texture or
// onto the screen; a disabled one draws only when Render() is called.
class Camera : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("Camera")

  bool Orthographic = false;
  float FieldOfView = 60.0f;  // vertical, degrees
  float OrthographicSize = 5.0f;
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000.0f;
  ClearMode ClearFlags = ClearMode::Skybox;
  Vec4 BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  uint32_t CullingMask = 0xffffffffu;  // bit n: layer n is drawn
  float Depth = 0;
  Vec4 Rect{0, 0, 1, 1};  // viewport as fractions of the target
  bool MainCamera = false;
  // Set by code: draw into this texture instead of the screen.
  std::shared_ptr<RenderTexture> TargetTexture;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The projection it draws with: its own from the fields and its aspect, or the one set.
  Mat4 ProjectionMatrix() const;
  // Draws with `m` from now on (for instance another camera's ProjectionMatrix()).
  void SetProjectionMatrix(const Mat4& m) { projection_ = m; }
  // Back to the projection of its fields.
  void ResetProjectionMatrix() { projection_.reset(); }

  // The camera as the renderer sees it, from the object's world pose.
  CameraView View() const;
  // Pixel size of its viewport on its target.
  glm::ivec2 PixelSize() const;
  int PixelWidth() const { return PixelSize().x; }
  int PixelHeight() const { return PixelSize().y; }
  float Aspect() const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Screen pixels (from the lower left) plus a distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Ray ScreenPointToRay(const Vec2& screen) const;

  // Lines drawn after this camera's next render (over its scene), then dropped.
  // Null material: the built-in line material (depth tested, alpha blended).
  void DrawLines(const LineBatch& lines, std::shared_ptr<Material> material = nullptr,
                 const Mat4& matrix = Mat4(1));
  size_t PendingLineSegments() const;

  // Draws this camera now (through the current renderer).
  void Render();

  // The enabled camera marked MainCamera, else the first enabled camera that
  // draws to the screen; null when there is none.
  static Camera* Main();
  // Active and enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras();

  // Raised before and after a camera draws (the render system's frames and Render()).
  static Event<Camera&>& OnPreRender();
  static Event<Camera&>& OnPostRender();

  // Engine internals: the pending lines as draws, and their release after the render.
  void CollectLines(std::vector<LineDraw>& out) const;
  void ClearLines() { lines_.clear(); }

 private:
  glm::ivec2 TargetSize() const;
  struct PendingLines {
    LineBatch batch;
    std::shared_ptr<Material> material;
    Mat4 matrix;
  };
  std::vector<PendingLines> lines_;
  std::optional<Mat4> projection_;
};

}  // namespace engine
