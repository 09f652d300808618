#pragma once
// What the UI's event hooks receive, and the kinds of event a component takes
// (Component::HandledEvents).
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::ui {

enum EventKind : unsigned {
  kPointerEnter = 1u << 0,
  kPointerExit = 1u << 1,
  kPointerDown = 1u << 2,
  kPointerUp = 1u << 3,
  kPointerClick = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kScroll = 1u << 8,
  kSelect = 1u << 9,
  kDeselect = 1u << 10,
  kSubmit = 1u << 11,
  kCancel = 1u << 12,
  kMove = 1u << 13,
  kAllPointerEvents = (1u << 9) - 1,
};

enum class MoveDirection { None, Left, Up, Right, Down };

}  // namespace engine::ui

namespace engine {

struct BaseEventData {
  // A handler that takes the event for itself sets this.
  bool used = false;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  Vec2 screenPosition{0};
  Vec3 worldPosition{0};
  int sortingOrder = 0;
  int depth = 0;  // draw order within the canvas
  Camera* camera = nullptr;
};

struct PointerEventData : BaseEventData {
  // -1 for the mouse; a touch's id for touches.
  int pointerId = -1;
  bool isTouch = false;
  int touchId = -1;
  Vec2 position{0};
  Vec2 delta{0};
  Vec2 pressPosition{0};
  Vec2 scrollDelta{0};
  int clickCount = 0;
  float clickTime = -1;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  Ref<GameObject> pointerEnter;      // the topmost object under the pointer
  Ref<GameObject> pointerPress;      // what took the press
  Ref<GameObject> rawPointerPress;   // what was under the press
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;       // what takes the drag
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The camera of the canvas under the pointer (none for overlays).
  Camera* enterEventCamera = nullptr;
  Camera* pressEventCamera = nullptr;
  std::vector<Ref<GameObject>> hovered;
};

struct AxisEventData : BaseEventData {
  Vec2 moveVector{0};
  ui::MoveDirection moveDir = ui::MoveDirection::None;
};

}  // namespace engine
