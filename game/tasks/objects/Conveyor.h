#pragma once
// A belt that never leaves its place yet carries what rests on it at -Axis (m/s). Before
// each physics step the belt's kinematic body jumps forward by one step's travel and is
// then moved back by a kinematic move, so during the step it moves at -Axis and friction
// drags touching bodies along, and after the step it stands where it stood. Space Self
// turns Axis by the object's rotation (scale does not enter).
//
// The grid drawn on the belt scrolls with it: the offset advances by Axis x dt and is
// written as "_GridOffset" to each of the renderer's own materials. It wraps by the grid's
// 1 m period, which looks the same and keeps its precision over a long run.
// No body: nothing happens. No renderer: the offset still advances.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/tasks/objects/Space.h"

namespace engine {
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace Varnholt::Strideon::Snippets {

class Conveyor : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Conveyor")
  static constexpr const char* kGridOffset = "_GridOffset";
  // The grid's line spacing, metres.
  static constexpr float kGridPeriod = 1.0f;

  engine::Vec3 Axis{0.0f};
  Snippets::Space Space = Snippets::Space::World;
  engine::Ref<engine::Rigidbody> Rigidbody;
  engine::Ref<engine::MeshRenderer> Renderer;

  void PrePhysicsStep(float dt);
  engine::Vec4 TextureOffset() const { return textureOffset_; }

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Vec4 textureOffset_{0.0f};
};

}  // namespace Varnholt::Strideon::Snippets
