#pragma once
// Pictures drawn over the finished screen, after every camera: text, a video.
// A component that implements this joins the list while it is enabled.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Image.h"

namespace engine {

class Material;
class Texture2D;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay();
  // The material to draw and where, in pixels of a screen of `screen` pixels
  // (x, y of the bottom-left corner, width, height); false draws nothing now.
  virtual bool GetOverlay(glm::ivec2 screen, const Material*& material, glm::vec4& rect) = 0;

  static const std::vector<ScreenOverlay*>& All();

 protected:
  void JoinOverlays();
  void LeaveOverlays();
};

// A texture shown unlit and blended, over everything, for overlays.
class OverlayPicture {
 public:
  OverlayPicture();
  // Replaces the picture (rows top to bottom).
  void SetImage(Image image);
  const Material* GetMaterial() const { return material_.get(); }
  bool Empty() const { return !texture_; }

 private:
  std::shared_ptr<Material> material_;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
