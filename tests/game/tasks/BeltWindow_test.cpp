// A running belt in a real window (SDL's offscreen driver, Mesa's software rasteriser):
// between two shots its grid has scrolled, and nothing else on the screen has changed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Transform.h"
#include "game/core/Clock.h"
#include "game/tasks/objects/Conveyor.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::Snippets {
namespace {

using engine::Vec3;

// Sets position as the slab's centre and scale as its full size, so a slab rests on y 0 when its y
// is half its height: the belt at 0.1 with height 0.2, the crate at 0.4 with 0.8. The floor's top
// is at -0.5 + 0.5 = 0.
engine::MeshRenderer* Slab(const char* name, Vec3 at, Vec3 size, const char* material) {
  auto* go = engine::GameObject::Create(name);
  go->GetTransform().SetPosition(at);
  go->GetTransform().SetLocalScale(size);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::primitives::Builtin("Cube"));
  r->SetSharedMaterial(engine::RenderAssets::GetMaterial(material));
  go->AddComponent<engine::BoxCollider>();
  return r;
}

class BeltWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 240);
  }
};

TEST_F(BeltWindow, TwoShotsOfARunningBeltDifferInItsPixelsOnly) {
  if (IsSkipped()) return;
  engine::PhysicsWorld::Get();
  engine::Physics::SetGravity({0, -9.81f, 0});
  auto* sun = engine::GameObject::Create("Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 30, 0));
  sun->AddComponent<engine::Light>();
  Slab("Floor", {0, -0.5f, 0}, {20, 1, 20}, "materials/tasks/Ground.json");
  Slab("Crate", {2.5f, 0.4f, 1}, Vec3(0.8f), "materials/tasks/Wall.json");
  // The belt names the same material file as the floor, so a scroll that leaked into a shared
  // material would show up as changed pixels off the belt.
  engine::MeshRenderer* beltRenderer = Slab("Belt", {0, 0.1f, 0}, {2, 0.2f, 6}, "materials/tasks/Ground.json");
  auto* body = beltRenderer->GetGameObject().AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  auto* belt = beltRenderer->GetGameObject().AddComponent<Conveyor>();
  // Half a metre per second along z; the steps below turn this into the distance the grid scrolls.
  belt->Axis = {0, 0, 0.5f};
  belt->Rigidbody = body;
  belt->Renderer = beltRenderer;
  auto* eye = engine::GameObject::Create("Eye");
  eye->GetTransform().SetPosition({-3, 5, -6});
  eye->GetTransform().LookAt({0, 0, 0.5f});
  eye->AddComponent<engine::Camera>();

  auto run = [](int steps) {
    for (int i = 0; i < steps; ++i) Systems::Clock::SimulatePhysics(0.02f);
  };
  // Five steps first, so that shot a already shows a belt in motion.
  run(5);
  const engine::Image a = Shot("belt_a.png", 1);
  // 30 steps of 0.02 s at 0.5 m/s. The shift must not be a whole number of grid cells, or the two
  // pictures would look alike.
  run(30);  // 0.3 m of the 1 m grid
  const engine::Image b = Shot("belt_b.png", 1);
  // Where the belt is: drawn in one flat colour.
  auto flat = engine::Material::Create("Unlit/Color");
  flat->SetMainColor({1, 0, 1, 1});
  // Swapped in only after both shots. Camera and belt have not moved since, so mask pixels line up
  // with those of a and b.
  beltRenderer->SetSharedMaterial(flat);
  const engine::Image mask = Shot("belt_mask.png", 1);
  auto onBelt = [&](int x, int y) {
    // A pixel at the belt's outline blends it with what lies beyond.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        // Clamping keeps the 3 by 3 neighbourhood inside the image: at x 0 the left neighbour
        // reads column 0 again.
        const int u = std::clamp(x + dx, 0, mask.Width() - 1), v = std::clamp(y + dy, 0, mask.Height() - 1);
        const auto& p = mask.At(u, v);
        if (p.r > 200 && p.g < 60 && p.b > 200) return true;
      }
    return false;
  };

  int beltPixels = 0, changedOnBelt = 0, changedElsewhere = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const auto& p = a.At(x, y);
      const auto& q = b.At(x, y);
      // An exact comparison, without tolerance, because the check off the belt asks for zero
      // changed pixels.
      const bool changed = p.r != q.r || p.g != q.g || p.b != q.b;
      if (onBelt(x, y)) {
        ++beltPixels;
        changedOnBelt += changed;
      } else {
        changedElsewhere += changed;
      }
    }
  // Stops here if the belt is hardly visible, since the next limit scales with its area: 2000
  // pixels would ask for just over 40 changed ones.
  ASSERT_GT(beltPixels, 2000) << "the belt is in view";
  EXPECT_GT(changedOnBelt, beltPixels / 50) << "its grid lines moved";
  EXPECT_EQ(changedElsewhere, 0) << "nothing else did";
  // The grid scrolls while the kinematic body itself stays where Slab put it.
  EXPECT_LT(glm::length(body->Position() - Vec3(0, 0.1f, 0)), 1e-5f);
}

}  // namespace
}  // namespace Varnholt::Strideon::Snippets
