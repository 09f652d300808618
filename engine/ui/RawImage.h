#pragma once
// Any texture in a rectangle: a picture file, a camera's render texture or a
// video player's current picture, through a uv rectangle (x, y, width, height;
// beyond 0..1 the texture repeats).
// Serialized fields: "Texture" (a picture path), "Camera" (its target texture),
// "RenderTextureSize" (when given, the camera gets a render texture of that many
// pixels if it has none), "Video" (a video player), "UvRect", "Color", "RaycastTarget".
#include <cstdint>
#include <memory>
#include <string>

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Texture2D;
class VideoPlayer;
}  // namespace engine

namespace engine::ui {

class RawImage : public Graphic {
 public:
  STRIDEON_COMPONENT_TYPE("RawImage")
  void Visit(FieldVisitor& v) override;

  void SetTexture(std::shared_ptr<Texture> t);
  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  Vec4 UvRect() const { return uvRect_; }
  void SetUvRect(Vec4 r);
  Ref<Camera> SourceCamera;
  Vec2 RenderTextureSize{0, 0};
  Ref<VideoPlayer> Video;

  const Texture* MainTexture() const override;
  // A video shows while it plays and has a picture; a camera once it has a target.
  bool HasPicture() const override;
  // Takes a video's new picture.
  void LateUpdate() override;
  void OnEnable() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string texturePath_;
  Vec4 uvRect_{0, 0, 1, 1};
  std::shared_ptr<Texture2D> videoTexture_;
  uint64_t videoCounter_ = 0;
};

}  // namespace engine::ui
