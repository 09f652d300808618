/*
 * Throws a cube template on a tap and moves a look target every frame. The press and release
 * handlers work as a pair through pressPosition, ThrowCube leaves the new copy's body in
 * thrownCube, and LateUpdate reads that reference to choose between the cube and the pointer.
 */
#include "game/sandbox/MenuAgentInteractions.h"

#include "engine/input/Pointer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/EventData.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::MenuAgentInteractions, "MenuAgentInteractions");

namespace Varnholt::Strideon::Snippets {

void MenuAgentInteractions::Visit(engine::FieldVisitor& v) {
  v.Field("Cube", Cube);
  v.Field("Camera", Camera);
  v.Field("Speed", Speed);
  v.Field("LookTarget", LookTarget);
  v.Field("PlaneDistance", PlaneDistance);
}

unsigned MenuAgentInteractions::HandledEvents() const { return engine::ui::kPointerDown | engine::ui::kPointerUp; }

void MenuAgentInteractions::OnPointerDown(engine::PointerEventData& e) { pressPosition = e.position; }

void MenuAgentInteractions::OnPointerUp(engine::PointerEventData& e) {
  // Tying the limit to the screen height keeps the gesture alike at different resolutions: at 1080
  // pixels it is 54, so a 40 pixel slip still throws and a 60 pixel drag does not.
  if (glm::distance(pressPosition, e.position) < 0.05f * static_cast<float>(engine::Screen::Height())) ThrowCube(e);
}

void MenuAgentInteractions::ThrowCube(const engine::PointerEventData& e) {
  engine::Rigidbody* cube = Cube.Get();
  engine::Camera* camera = Camera.Get();
  if (!cube || !camera) return;
  engine::GameObject* copy = engine::Templates::Instantiate(cube->GetGameObject(), camera->GetTransform().Position(),
                                                            engine::math::kIdentity);
  engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>();
  // Assigned before the null check, so a copy without a rigid body empties the reference and the
  // look target returns to the pointer.
  thrownCube = body;
  copy->SetActive(true);
  if (!body) return;
  const engine::Vec3 u = glm::normalize(camera->ScreenPointToRay(e.position).direction);
  // The lift is added after normalising, so the launch is not exactly at Speed: a level ray at 20
  // gives 20 forward and 4 up, about 20.4 in all.
  body->SetVelocity((u + 0.2f * engine::Vec3(0, 1, 0)) * Speed);
}

void MenuAgentInteractions::LateUpdate() {
  engine::Transform* target = LookTarget.Get();
  if (!target) return;
  if (engine::Rigidbody* cube = thrownCube.Get()) {
    target->SetPosition(cube->Position());
    return;
  }
  engine::Camera* camera = Camera.Get();
  const engine::PointerReading pointer = engine::ReadCurrentPointer();
  // Without a camera or a valid pointer the target keeps its last position.
  if (!camera || !pointer.valid) return;
  target->SetPosition(camera->ScreenToWorldPoint({pointer.position.x, pointer.position.y, PlaneDistance}));
}

}  // namespace Varnholt::Strideon::Snippets
