/*
 * Gives the sandbox tests a small world to run in: physics, clock, camera and input devices, plus
 * helpers that create bodies and queue input. SetUp clears old input before adding devices, and
 * starts the clock last, spending its first frame so that the tests begin with regular steps. The
 * input helpers only queue a state, so a test calls them first and then Frame to make the game see
 * it.
 */
#pragma once
// A real physics world stepped by the game's clock at 0.02 s, frames of 0.02 s (one step
// each), a camera at (0, 1, -10) looking along +z, and a mouse, a keyboard and a
// touchscreen whose inputs the next frame's input update takes.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/input/Touchscreen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "tests/game/core/CoreFixture.h"

namespace sandbox_test {

using engine::Vec2;
using engine::Vec3;
using Varnholt::Strideon::Systems::Clock;

// Serves both as the fixed step and as the frame length in Frame, which is what ties one frame to
// one step; Frame(500) is ten seconds.
inline constexpr float kStep = 0.02f;

class SandboxFixture : public Varnholt::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    engine::InputSystem::Get().Reset();
    engine::InputFrameSystem::Ensure();
    engine::PhysicsWorld::Get();
    engine::Physics::SetGravity({0, -9.81f, 0});
    engine::Time::SetFixedDeltaTime(kStep);
    auto* eye = engine::GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 1, -10});
    camera = eye->AddComponent<engine::Camera>();
    engine::InputSystem& in = engine::InputSystem::Get();
    mouse = &in.AddDevice<engine::Mouse>();
    keyboard = &in.AddDevice<engine::Keyboard>();
    touch = &in.AddDevice<engine::Touchscreen>();
    Clock::Init();
    Frames(1, kStep);  // the clock's skipped first frame
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    CoreFixture::TearDown();
  }

  // A cube with edge length size; the object is placed before the collider and body are added.
  engine::Rigidbody* Box(Vec3 at, float mass, float size = 0.5f, int layer = 0) {
    auto* go = engine::GameObject::Create("Box");
    go->SetLayer(layer);
    go->GetTransform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vec3(size));
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    return body;
  }
  engine::GameObject* Floor() {
    auto* floor = engine::GameObject::Create("Floor");
    // The slab is 1 thick, so a centre at y = -0.5 puts its top face at y = 0. It gets a collider
    // but no Rigidbody, so it does not fall.
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    return floor;
  }
  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // Inputs, taken by the next frame's input update.
  void Finger(int id, Vec2 p) {
    engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(*touch);
    // A negative result from WriteMove means that no touch with this id is under way, so the same
    // call both puts a finger down and moves it.
    if (touch->WriteMove(s, id, p) < 0) touch->WriteBegin(s, id, p);
    engine::InputSystem::Get().QueueStateEvent(*touch, s);
  }
  void Lift(int id, Vec2 p) {
    engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(*touch);
    touch->WriteEnd(s, id, p);
    engine::InputSystem::Get().QueueStateEvent(*touch, s);
  }
  void MouseAt(Vec2 p) { Set(*mouse, "position", p); }
  void MouseButton(bool down) { Set(*mouse, "leftButton", Vec2(down ? 1.0f : 0.0f, 0.0f)); }
  void Key(const char* name, bool down) { Set(*keyboard, name, Vec2(down ? 1.0f : 0.0f, 0.0f)); }
  void Set(engine::InputDevice& device, const char* control, Vec2 value) {
    // Copying the queued state, not the one last taken by a frame, lets several calls before one
    // frame add up: MouseAt followed by MouseButton keeps the new position. Setting the same
    // control twice leaves the later value.
    engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(device);
    s[device[control].Slot()] = value;
    engine::InputSystem::Get().QueueStateEvent(device, s);
  }

  void Frame(int n = 1) { Frames(n, kStep); }

  engine::Camera* camera = nullptr;
  engine::Mouse* mouse = nullptr;
  engine::Keyboard* keyboard = nullptr;
  engine::Touchscreen* touch = nullptr;
};

}  // namespace sandbox_test
