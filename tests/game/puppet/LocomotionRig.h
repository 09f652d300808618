#pragma once
// The authored puppet on a ground-layer floor with the player's locomotion, its facing
// frame and guides, the agent camera looking at it from its right side (so the walk
// button's +x push is the puppet's forward), a task manager, and the input devices and
// controllers fresh for each test. Devices are driven by injected states.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "tests/support/DeviceInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/input/CameraController.h"
#include "game/input/FeetController.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "game/input/InputControllers.h"
#include "game/input/TouchButton.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/puppet/AgentCamera.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/tasks/TaskManager.h"
#include "tests/game/puppet/PuppetWorld.h"

namespace loco_test {

using Varnholt::Strideon::Gameplay::AgentCamera;
using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Gameplay::GameAgentLocomotion;
using Varnholt::Strideon::Gameplay::Controls::CameraController;
using Varnholt::Strideon::Gameplay::Controls::FeetController;
using Varnholt::Strideon::Gameplay::Controls::FeetTouchJoystickSquare;
using Varnholt::Strideon::Gameplay::Controls::InputControllers;
using Varnholt::Strideon::Gameplay::Controls::TouchButton;
using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Gameplay::Managers::TimeAttackManager;
using Varnholt::Strideon::Physics::BodyPart;
using Varnholt::Strideon::Systems::Clock;

// The layers the player's rig binds the locomotion to.
inline constexpr int kGroundLayer = Varnholt::Strideon::Gameplay::kTestGroundLayer;
inline constexpr int kFinishLayer = Varnholt::Strideon::Gameplay::kTestFinishLayer;
inline constexpr int kDisqualificationLayer = Varnholt::Strideon::Gameplay::kTestDisqualificationLayer;
// The walk button's binding in these tests (the action ships without one).
inline constexpr const char* kWalkKey = "<Keyboard>/space";

struct RigOptions {
  bool taskManager = true;
  bool touchControls = false;
};

class LocomotionRig : public puppet_test::PuppetWorld {
 public:
  void SetUp() override {
    PuppetWorld::SetUp();
    engine::InputSystem& in = engine::InputSystem::Get();
    in.Reset();
    in.SetTimeSource([this] { return now; });
    keyboard = &in.AddDevice<engine::Keyboard>();
    pad = &in.AddDevice<engine::Gamepad>();
    InputControllers::Reset();
    TimeAttackManager::ResetForTests();
    GameScreenManager::ResetForTests();
  }
  void TearDown() override {
    PuppetWorld::TearDown();
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
    TimeAttackManager::ResetForTests();
    GameScreenManager::ResetForTests();
  }

  // A floor of the given layer, its top at y = 0 (or `top`).
  engine::GameObject* AddGround(int layer = kGroundLayer, engine::Vec3 centre = {0, -0.5f, 0},
                                engine::Vec3 size = {400, 1, 400}) {
    auto* floor = engine::GameObject::Create("Ground");
    floor->SetLayer(layer);
    floor->GetTransform().SetPosition(centre);
    floor->AddComponent<engine::BoxCollider>()->SetSize(size);
    return floor;
  }

  // The player's rig's tuning over the built rig: drives, spin limits and friction, and the
  // leg guides' scale (the rig builds them at unit scale, as the step's own rules assume).
  void TuneAsThePlayersRig(engine::GameObject* ground) {
    Varnholt::Strideon::Gameplay::ApplyLocomotionTuning(*character, ground);
    const float scale = Varnholt::Strideon::Gameplay::kPlayerTuning.legGuideScale;
    rightLegGuide->SetLocalScale(engine::Vec3(scale));
    leftLegGuide->SetLocalScale(engine::Vec3(scale));
  }

  void Build(RigOptions options = {}) {
    character = SpawnPuppet();

    orientation = &engine::GameObject::Create("Orientation")->GetTransform();
    auto child = [](engine::Transform* parent, const char* name, engine::Vec3 local) {
      auto* t = &engine::GameObject::Create(name)->GetTransform();
      t->SetParent(parent, false);
      t->SetLocalPosition(local);
      return t;
    };
    controls = child(orientation, "ControlsOrientation", {0, 0, 0});
    // Guides where the player's rig puts them (legs below the hips, arms at the shoulders);
    // their -z points down.
    rightLegGuide = child(orientation, "RightLegGuide", Varnholt::Strideon::Gameplay::LegGuidePosition(true));
    leftLegGuide = child(orientation, "LeftLegGuide", Varnholt::Strideon::Gameplay::LegGuidePosition(false));
    rightArmGuide = child(orientation, "RightArmGuide", Varnholt::Strideon::Gameplay::ArmGuidePosition(true));
    leftArmGuide = child(orientation, "LeftArmGuide", Varnholt::Strideon::Gameplay::ArmGuidePosition(false));

    // The camera rig turns in yaw only (a pitched camera would sit below it): yaw 270 puts
    // it on the puppet's right, looking at its side.
    auto* rigObject = engine::GameObject::Create("CameraRig");
    rigObject->SetActive(false);
    cameraRig = &rigObject->GetTransform();
    cameraRig->SetEulerAngles({0, 270, 0});
    cameraOrientation = child(cameraRig, "CameraOrientation", {0, 0, 0});
    cameraOrientation->SetLocalEulerAngles({-90, 0, 0});

    if (options.touchControls) {
      leftJoystick = engine::GameObject::Create("LeftJoystick")->AddComponent<FeetTouchJoystickSquare>();
      rightJoystick = engine::GameObject::Create("RightJoystick")->AddComponent<FeetTouchJoystickSquare>();
      walkButton = engine::GameObject::Create("WalkButton")->AddComponent<TouchButton>();
      rotateLeftButton = engine::GameObject::Create("RotateLeftButton")->AddComponent<TouchButton>();
      rotateRightButton = engine::GameObject::Create("RotateRightButton")->AddComponent<TouchButton>();
      alignButton = engine::GameObject::Create("AlignButton")->AddComponent<TouchButton>();
    }

    auto* locoObject = engine::GameObject::Create("Locomotion");
    locoObject->SetActive(false);
    loco = locoObject->AddComponent<GameAgentLocomotion>();
    Varnholt::Strideon::Gameplay::BindLocomotion(
        *loco, *character,
        {orientation, controls, cameraOrientation, rightLegGuide, leftLegGuide, rightArmGuide, leftArmGuide});
    loco->LeftJoystick = leftJoystick;
    loco->RightJoystick = rightJoystick;
    loco->WalkSingleButton = walkButton;

    camera = rigObject->AddComponent<AgentCamera>();
    camera->Agent = character;
    camera->Target = orientation;
    camera->Zoom = 6;
    camera->Sensitivity = 1;
    camera->RotateLeftButton = rotateLeftButton;
    camera->RotateRightButton = rotateRightButton;
    camera->AlignCameraButton = alignButton;

    if (options.taskManager) {
      tasks = engine::GameObject::Create("TaskManager")->AddComponent<TaskManager>();
      tasks->Agent = character;
      tasks->Camera = camera;
    }
    locoObject->SetActive(true);
    rigObject->SetActive(true);
    if (tasks) tasks->Reset();
  }

  BodyPart* Part(const char* name) const { return character->BodyParts->GetBodyPart(name); }
  FeetController& Feet() const { return InputControllers::GetController<FeetController>("FeetController"); }

  // Device input, processed by the next input update.
  void Set(engine::InputDevice& device, const std::string& control, float value) {
    engine::test::QueueControl(device, control, value);
  }
  void Key(const std::string& name, bool down) { Set(*keyboard, name, down ? 1.0f : 0.0f); }
  void Stick(bool left, engine::Vec2 raw) { engine::test::QueueStick(*pad, left, raw); }
  void InputUpdate() { engine::InputSystem::Get().Update(); }
  // Gives the walk action its key (the player would assign one on the rebinding screen).
  void BindWalkKey() { Feet().FeetMap().SingleButtonStep().ApplyBindingOverride(0, kWalkKey); }
  void Walk(bool down) {
    Key("space", down);
    InputUpdate();
  }

  // A contact of `part` with an object of `layer`, as the physics step reports it.
  engine::Collider* LayerCollider(int layer) {
    auto* go = engine::GameObject::Create("Contact");
    go->SetLayer(layer);
    go->GetTransform().SetPosition({50, 50, 50});
    return go->AddComponent<engine::BoxCollider>();
  }
  void Touch(BodyPart* part, engine::Collider* other, bool enter = true) {
    engine::Collision c;
    c.collider = other;
    if (enter)
      part->OnCollisionEnter(c);
    else
      part->OnCollisionExit(c);
  }

  double now = 0.0;
  engine::Keyboard* keyboard = nullptr;
  engine::Gamepad* pad = nullptr;
  Character* character = nullptr;
  GameAgentLocomotion* loco = nullptr;
  AgentCamera* camera = nullptr;
  TaskManager* tasks = nullptr;
  FeetTouchJoystickSquare* leftJoystick = nullptr;
  FeetTouchJoystickSquare* rightJoystick = nullptr;
  TouchButton* walkButton = nullptr;
  TouchButton *rotateLeftButton = nullptr, *rotateRightButton = nullptr, *alignButton = nullptr;
  engine::Transform* orientation = nullptr;
  engine::Transform* controls = nullptr;
  engine::Transform* cameraRig = nullptr;
  engine::Transform* cameraOrientation = nullptr;
  engine::Transform *rightLegGuide = nullptr, *leftLegGuide = nullptr, *rightArmGuide = nullptr,
                    *leftArmGuide = nullptr;
};

}  // namespace loco_test
