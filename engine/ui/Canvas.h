#pragma once
// The root of a UI: everything under it with a rect transform and a graphic is
// drawn in hierarchy order (later siblings on top).
//  - Screen overlay: world units are screen pixels (divided by the scale factor),
//    origin bottom-left, drawn after every camera.
//  - Screen camera: a plane `PlaneDistance` in front of `WorldCamera`, filling its
//    view, drawn with that camera (an overlay when no camera is set).
//  - World: a rectangle in the world, depth-tested, drawn by every camera.
// Canvases draw by sorting order (lower first); a nested canvas draws with its
// parent unless it overrides the sorting.
// Serialized fields: "RenderMode" (0 overlay, 1 camera, 2 world), "WorldCamera",
// "PlaneDistance", "SortingOrder", "OverrideSorting".
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
constexpr std::pair<int64_t, int64_t> EnumLimits(RenderMode) { return {0, 2}; }

class Canvas : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("Canvas")
  void Visit(FieldVisitor& v) override;

  RenderMode Mode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> WorldCamera;
  float PlaneDistance = 100.0f;
  int SortingOrder = 0;
  bool OverrideSorting = false;

  float ScaleFactor() const { return scaleFactor_; }
  // Screen-space canvases only (world canvases keep their transform's scale).
  void SetScaleFactor(float f);

  RectTransform& GetRectTransform() const;
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The canvas whose draw list this one joins (itself when root or overriding).
  Canvas* SortingCanvas();
  int EffectiveSortingOrder();
  // The overlay case is the camera-less one.
  RenderMode EffectiveMode() const;
  // The camera through which screen points reach this canvas (none for overlays).
  Camera* EventCamera() const;

  // Scalers, screen-driven root rectangles and pending layout, for every canvas.
  static void UpdateAll();
  // The enabled canvases, in the order they were enabled.
  static const std::vector<Canvas*>& All();
  // The canvas of a UI object (nearest enabled one up the hierarchy).
  static Canvas* Of(const Transform& t);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Places a screen-space root on a screen of `screen` pixels. An overlay lays out at
  // `interface` pixels (the screen's size before the render scale; none: `screen`) and is
  // scaled down onto the screen, so its text is set for the pixels it is drawn at.
  void UpdateRoot(glm::ivec2 screen, glm::ivec2 interface = {0, 0});

 private:
  float scaleFactor_ = 1.0f;
};

}  // namespace engine::ui
