// A chrome ball with a reflection probe, in a real window (SDL's offscreen driver, Mesa's
// software rasteriser): it mirrors the red box beside it on its facing side, and its picture
// changes only once the ball has moved far enough for the updater to render the probe again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/scene/Transform.h"
#include "game/core/Clock.h"
#include "game/tasks/objects/ReflectionProbeUpdater.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::Snippets {
namespace {

using engine::Vec3;

bool Red(const engine::Image::Pixel& p) { return p.r > 120 && p.g < 90 && p.b < 90; }
bool Green(const engine::Image::Pixel& p) { return p.g > 120 && p.r < 90 && p.b < 90; }
bool Blue(const engine::Image::Pixel& p) { return p.b > 120 && p.r < 90 && p.g < 90; }

engine::GameObject* Flat(const char* name, const char* mesh, Vec3 at, Vec3 scale, engine::Color color) {
  auto* go = engine::GameObject::Create(name);
  go->GetTransform().SetPosition(at);
  go->GetTransform().SetLocalScale(scale);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::primitives::Builtin(mesh));
  auto m = engine::Material::Create("Unlit/Color");
  m->SetMainColor(color);
  r->SetSharedMaterial(m);
  return go;
}

class ReflectionProbeWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 240);
    if (IsSkipped()) return;
    engine::Graphics::Settings().shadows = false;
    ball = engine::GameObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    auto* mesh = ball->AddComponent<engine::MeshRenderer>();
    mesh->SetMesh(engine::primitives::Builtin("Sphere"));
    auto chrome = engine::Material::Create("Standard");
    chrome->SetMainColor({0.2f, 0.2f, 0.2f, 1});
    chrome->SetFloat("_Reflectivity", 1.0f);
    mesh->SetSharedMaterial(chrome);
    probe = ball->AddComponent<engine::ReflectionProbe>();
    ball->AddComponent<ReflectionProbeUpdater>();
    // The camera rides with the ball, so the ball keeps its place on the screen.
    auto* eye = engine::GameObject::Create("Eye");
    eye->GetTransform().SetParent(&ball->GetTransform(), false);
    eye->GetTransform().SetLocalPosition({0, 0, -3});
    camera = eye->AddComponent<engine::Camera>();

    // A red box to the right, a green floor below, a blue wall behind the camera: which
    // part of the ball shows which tells the cube map's faces are the right way round.
    Flat("Box", "Cube", {1.5f, 1, 0}, Vec3(1), {1, 0, 0, 1});
    Flat("Floor", "Cube", {0, -0.05f, 0}, {40, 0.1f, 40}, {0, 1, 0, 1});
    Flat("Wall", "Cube", {0, 1, -6}, {40, 40, 0.1f}, {0, 0, 1, 1});
  }

  // Pixels inside the ball's outline on the screen: fn(dx, x, row), dx < 0 on the left,
  // (x, row) the pixel of a shot.
  template <class Fn>
  void ForBallPixels(const engine::Image& img, Fn fn) {
    const Vec3 c = camera->WorldToScreenPoint(ball->GetTransform().Position());
    const Vec3 edge = camera->WorldToScreenPoint(ball->GetTransform().Position() + Vec3(0.5f, 0, 0));
    const float radius = (edge.x - c.x) * 0.9f;
    for (int y = int(c.y - radius); y <= int(c.y + radius); ++y)
      for (int x = int(c.x - radius); x <= int(c.x + radius); ++x) {
        const float dx = x - c.x, dy = y - c.y;
        if (dx * dx + dy * dy > radius * radius) continue;
        fn(dx, x, img.Height() - 1 - y);
      }
  }

  // The clock's frame, then a drawn frame.
  engine::Image Frame(const char* name) {
    Systems::Clock::OnUpdate.Raise();
    return Shot(name, 1);
  }

  engine::GameObject* ball = nullptr;
  engine::ReflectionProbe* probe = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(ReflectionProbeWindow, ChromeBallMirrorsTheRedBoxAndFollowsOnlyPastTheThreshold) {
  const engine::Image first = Frame("probe_ball_first.png");
  ASSERT_EQ(probe->RenderRequests(), 1u);
  EXPECT_EQ(engine::Graphics::Renderer().CubemapRenders(), 1u);
  int redRight = 0, redLeft = 0, greenBelow = 0, greenAbove = 0;
  ForBallPixels(first, [&](float dx, int x, int row) { (dx > 0 ? redRight : redLeft) += Red(first.At(x, row)); });
  EXPECT_GT(redRight, 30) << "the side facing the box shows it";
  EXPECT_EQ(redLeft, 0) << "the side turned away does not";
  const Vec3 c = camera->WorldToScreenPoint(ball->GetTransform().Position());
  ForBallPixels(first, [&](float, int x, int row) {
    (row > first.Height() - 1 - int(c.y) ? greenBelow : greenAbove) += Green(first.At(x, row));
  });
  EXPECT_GT(greenBelow, 100) << "the lower half shows the floor";
  EXPECT_LT(greenAbove, greenBelow / 10) << "the upper half the sky";
  EXPECT_TRUE(Blue(first.At(int(c.x), first.Height() - 1 - int(c.y)))) << "the middle shows the wall behind the camera";

  // 0.7 m along -z: 0.49 m squared, not yet past the threshold, so the old cube map stays.
  ball->GetTransform().SetPosition({0, 1, -0.7f});
  const engine::Image near = Frame("probe_ball_near.png");
  EXPECT_EQ(probe->RenderRequests(), 1u);
  // 0.8 m: past it, rendered again from there.
  ball->GetTransform().SetPosition({0, 1, -0.8f});
  const engine::Image moved = Frame("probe_ball_moved.png");
  EXPECT_EQ(probe->RenderRequests(), 2u);
  EXPECT_EQ(engine::Graphics::Renderer().CubemapRenders(), 2u);

  auto changed = [&](const engine::Image& a, const engine::Image& b) {
    int n = 0;
    ForBallPixels(a, [&](float, int x, int row) {
      const auto& p = a.At(x, row);
      const auto& q = b.At(x, row);
      n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
    });
    return n;
  };
  EXPECT_LE(changed(first, near), 3) << "a stale cube map shows the same picture";
  EXPECT_GT(changed(near, moved), 20) << "the fresh one shows the box from the new place";
}

}  // namespace
}  // namespace Varnholt::Strideon::Snippets
