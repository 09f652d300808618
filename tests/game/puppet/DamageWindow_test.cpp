// Damage and blood as the player sees them, in a real window (SDL's offscreen driver,
// Mesa's software rasteriser): blood particles drawn by the fluid effect over a grey
// floor, and a body part tinted by pain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/LineBatch.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Layers.h"
#include "game/puppet/Character.h"
#include "game/puppet/CharacterDamage.h"
#include "game/puppet/EffectRenderer.h"
#include "game/puppet/SelfCollision.h"
#include "game/puppet/PuppetBodyParts.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {

using engine::Vec3;

// Clearly blood: red well above green and blue.
bool Bloody(const engine::Image::Pixel& p) { return p.r > 60 && p.r > 2 * p.g + 10 && p.r > 2 * p.b + 10; }

class DamageWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 180);
  }
  engine::Camera* MainCamera(Vec3 at, Vec3 lookAt) {
    auto* go = engine::GameObject::Create("Main");
    go->GetTransform().SetPosition(at);
    go->GetTransform().LookAt(lookAt);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0.5f, 0.5f, 0.5f, 1};
    cam->CullingMask = ~static_cast<uint32_t>(Layers::Mask(Layers::Fluid));
    return cam;
  }
  // The fluid effect on `cam`, with its fluid camera.
  struct Effect {
    engine::Camera* fluid;
    EffectRenderer* renderer;
  };
  Effect FluidEffect(engine::Camera* cam) {
    auto* fluidObject = engine::GameObject::Create("FluidCamera");
    fluidObject->GetTransform().SetParent(&cam->GetTransform(), false);
    auto* fluid = fluidObject->AddComponent<engine::Camera>();
    fluid->CullingMask = Layers::Mask(Layers::Fluid);
    fluid->ClearFlags = engine::ClearMode::SolidColor;
    fluid->BackgroundColor = {0, 0, 0, 0};
    fluid->SetEnabled(false);
    auto* effect = cam->GetGameObject().AddComponent<EffectRenderer>();
    effect->FluidCamera = fluid;
    effect->Material = engine::RenderAssets::GetMaterial("materials/FluidComposite.json");
    effect->BlurMaterial = engine::RenderAssets::GetMaterial("materials/UIBlur.json");
    return {fluid, effect};
  }
  // A grey floor, unlit so that its colour is exact.
  void GreyFloor() {
    auto* floor = engine::GameObject::Create("Floor");
    floor->GetTransform().SetLocalScale({3, 1, 3});
    auto* fr = floor->AddComponent<engine::MeshRenderer>();
    fr->SetMesh(engine::RenderAssets::GetMesh("Plane"));
    auto grey = engine::Material::Create("Unlit/Color");
    grey->SetMainColor({0.45f, 0.45f, 0.45f, 1});
    fr->SetSharedMaterial(grey);
  }
  // `count` blood particles that stay where they are put (they do not push each other).
  engine::ParticleSystem* Blood(int count) {
    engine::GameObject* go = engine::Templates::Instantiate("Blood");
    go->GetComponent<SelfCollision>()->SetEnabled(false);
    auto* blood = go->GetComponent<engine::ParticleSystem>();
    blood->Stop();
    blood->GravityModifier = 0;
    blood->Collision = false;
    blood->Emit(count);
    for (Vec3& v : blood->Velocities()) v = Vec3(0);
    for (float& l : blood->RemainingLifetimes()) l = 100;
    return blood;
  }
  static void Scatter(engine::ParticleSystem& blood, Vec3 centre, Vec3 half, uint32_t seed) {
    engine::Random r(seed);
    for (Vec3& p : blood.Positions())
      p = centre + Vec3(r.Range(-half.x, half.x), r.Range(-half.y, half.y), r.Range(-half.z, half.z));
  }
  static int BloodyPixels(const engine::Image& img, int fromX, int toX) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = fromX; x < toX; ++x) n += Bloody(img.At(x, y));
    return n;
  }
  // Where a world point lands in a screenshot (rows from the top).
  glm::ivec2 Pixel(const engine::Camera& cam, Vec3 world, const engine::Image& img) {
    const Vec3 s = cam.WorldToScreenPoint(world);
    return {static_cast<int>(s.x), img.Height() - 1 - static_cast<int>(s.y)};
  }
};

TEST_F(DamageWindow, BloodShowsWhereItsParticlesAreAndNowhereElse) {
  if (IsSkipped()) return;
  engine::Camera* cam = MainCamera({0, 2.5f, -5}, {0, 0, 0});
  GreyFloor();
  EffectRenderer* effect = FluidEffect(cam).renderer;

  // A puddle of blood on the floor to the right.
  const Vec3 puddle(1.2f, 0.05f, 0);
  auto* go = engine::Templates::Instantiate("Blood");
  auto* blood = go->GetComponent<engine::ParticleSystem>();
  blood->Stop();
  blood->GravityModifier = 0;
  blood->Collision = false;
  blood->Emit(300);
  engine::Random r(3);
  for (Vec3& p : blood->Positions()) p = puddle + Vec3(r.Range(-0.25f, 0.25f), r.Range(-0.03f, 0.03f), r.Range(-0.25f, 0.25f));
  for (Vec3& v : blood->Velocities()) v = Vec3(0);
  for (float& l : blood->RemainingLifetimes()) l = 100;

  engine::Image on = Shot("blood_on_floor.png", 2);
  const glm::ivec2 at = Pixel(*cam, puddle, on);
  EXPECT_TRUE(Bloody(on.At(at.x, at.y))) << int(on.At(at.x, at.y).r) << " " << int(on.At(at.x, at.y).g);
  // Away from the puddle the floor and the background stay grey.
  int stray = 0;
  // The puddle's half size with the discs' spread, and their height seen from above.
  const float reach = 0.6f;
  for (int y = 0; y < on.Height(); ++y)
    for (int x = 0; x < on.Width(); ++x) {
      if (!Bloody(on.At(x, y))) continue;
      const Vec3 ray = cam->ScreenPointToRay({x + 0.5f, on.Height() - 1 - y + 0.5f}).direction;
      const Vec3 origin = cam->GetTransform().Position();
      const float t = (puddle.y - origin.y) / ray.y;
      const Vec3 hit = origin + ray * t;
      if (std::abs(hit.x - puddle.x) > reach || std::abs(hit.z - puddle.z) > reach) ++stray;
    }
  EXPECT_EQ(stray, 0);
  const glm::ivec2 left = Pixel(*cam, {-1.2f, 0, 0}, on);
  EXPECT_FALSE(Bloody(on.At(left.x, left.y)));

  effect->RenderFluid = false;
  engine::Image off = Shot("blood_fluid_off.png", 2);
  int bloody = 0;
  for (int y = 0; y < off.Height(); ++y)
    for (int x = 0; x < off.Width(); ++x) bloody += Bloody(off.At(x, y));
  EXPECT_EQ(bloody, 0);
  EXPECT_NEAR(off.At(at.x, at.y).r, 0.45f * 255, 3);
}

// A green box, where the puppet would stand, with blood behind it and blood in front,
// seen by a camera at (0, 1, -5).
struct BoxAndBlood {
  engine::GameObject* box;
  Vec3 behind, inFront;
};
BoxAndBlood BoxWithBloodBehindAndInFront() {
  auto* box = engine::GameObject::Create("Box");
  box->GetTransform().SetPosition({0, 1, 0});
  auto* br = box->AddComponent<engine::MeshRenderer>();
  br->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  auto green = engine::Material::Create("Unlit/Color");
  green->SetMainColor({0.1f, 0.6f, 0.1f, 1});
  br->SetSharedMaterial(green);
  const Vec3 behind(0.2f, 1, 1.5f), inFront(-0.2f, 1, -1.5f);
  auto* go = engine::Templates::Instantiate("Blood");
  auto* blood = go->GetComponent<engine::ParticleSystem>();
  blood->Stop();
  blood->GravityModifier = 0;
  blood->Collision = false;
  blood->Emit(400);
  engine::Random r(5);
  int i = 0;
  for (Vec3& p : blood->Positions())
    p = (i++ % 2 ? behind : inFront) + Vec3(r.Range(-0.12f, 0.12f), r.Range(-0.12f, 0.12f), r.Range(-0.12f, 0.12f));
  for (Vec3& v : blood->Velocities()) v = Vec3(0);
  for (float& l : blood->RemainingLifetimes()) l = 100;
  return {box, behind, inFront};
}

TEST_F(DamageWindow, WhatStandsInFrontOfTheBloodHidesIt) {
  if (IsSkipped()) return;
  engine::Camera* cam = MainCamera({0, 1, -5}, {0, 1, 0});
  FluidEffect(cam);
  const auto [box, behind, inFront] = BoxWithBloodBehindAndInFront();
  const engine::Image shown = Shot("blood_behind_box.png", 2);
  const glm::ivec2 back = Pixel(*cam, behind, shown), front = Pixel(*cam, inFront, shown);
  EXPECT_FALSE(Bloody(shown.At(back.x, back.y))) << "hidden by the box";
  const auto& boxPixel = shown.At(back.x, back.y);
  EXPECT_GT(boxPixel.g, boxPixel.r + 60) << "the box shows there";
  EXPECT_TRUE(Bloody(shown.At(front.x, front.y))) << "in front of the box";
  box->SetActive(false);
  const engine::Image open = Shot("blood_behind_no_box.png", 2);
  EXPECT_TRUE(Bloody(open.At(back.x, back.y))) << "without the box the blood behind shows";
}

// Hands the image on unchanged.
class PassOn : public engine::Component, public engine::IImageEffect {
 public:
  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override {
    engine::Graphics::Blit(source, destination);
  }
};

TEST_F(DamageWindow, BehindAnotherEffectTheBloodStillHidesBehindTheBox) {
  if (IsSkipped()) return;
  engine::Camera* cam = MainCamera({0, 1, -5}, {0, 1, 0});
  // The fluid effect gets the other's image, not the one the camera drew with its depth.
  cam->GetGameObject().AddComponent<PassOn>();
  FluidEffect(cam);
  const auto [box, behind, inFront] = BoxWithBloodBehindAndInFront();
  const engine::Image shown = Shot("blood_behind_box_second_effect.png", 2);
  const glm::ivec2 back = Pixel(*cam, behind, shown), front = Pixel(*cam, inFront, shown);
  EXPECT_FALSE(Bloody(shown.At(back.x, back.y))) << "hidden by the box";
  EXPECT_GT(shown.At(back.x, back.y).g, shown.At(back.x, back.y).r + 60) << "the box shows there";
  EXPECT_TRUE(Bloody(shown.At(front.x, front.y))) << "in front of the box";
}

TEST_F(DamageWindow, BloodThatMovesAwayLeavesNothingWhereItWas) {
  if (IsSkipped()) return;
  engine::Camera* cam = MainCamera({0, 2.5f, -5}, {0, 0, 0});
  GreyFloor();
  FluidEffect(cam);
  engine::ParticleSystem* blood = Blood(300);
  Scatter(*blood, {-1.2f, 0.05f, 0}, {0.25f, 0.03f, 0.25f}, 3);
  const engine::Image before = Shot("blood_moving_left.png", 2);
  const int half = before.Width() / 2;
  EXPECT_GT(BloodyPixels(before, 0, half), 0);
  EXPECT_EQ(BloodyPixels(before, half, before.Width()), 0);
  Scatter(*blood, {1.2f, 0.05f, 0}, {0.25f, 0.03f, 0.25f}, 3);
  const engine::Image after = Shot("blood_moving_right.png", 1);
  EXPECT_EQ(BloodyPixels(after, 0, half), 0) << "the puddle's old place";
  EXPECT_GT(BloodyPixels(after, half, after.Width()), 0);
}

TEST_F(DamageWindow, BloodLooksTheSameAsWhenTheWholeFrameIsComposited) {
  if (IsSkipped()) return;
  engine::Camera* cam = MainCamera({0, 2.5f, -5}, {0, 0, 0});
  GreyFloor();
  const Effect effect = FluidEffect(cam);
  // A puddle, and another across the right edge of the view.
  Scatter(*Blood(300), {0.3f, 0.05f, -0.5f}, {0.3f, 0.03f, 0.3f}, 3);
  Scatter(*Blood(300), {5.6f, 0.05f, 0}, {0.4f, 0.03f, 0.4f}, 4);
  const engine::Image bounded = Shot("blood_composited_near.png", 2);
  ASSERT_GT(BloodyPixels(bounded, 0, bounded.Width()), 0);
  // Lines on the fluid camera (behind it: nothing of them shows) leave it no bounds to
  // keep to: the whole frame goes through the composite.
  engine::LineBatch behind;
  behind.Add({-1, 0, -3}, {1, 0, -3}, engine::colors::kWhite);
  effect.fluid->DrawLines(behind, nullptr, cam->GetTransform().LocalToWorldMatrix());
  const engine::Image whole = Shot("blood_composited_whole.png", 1);
  int differ = 0;
  for (int y = 0; y < whole.Height(); ++y)
    for (int x = 0; x < whole.Width(); ++x) {
      const auto &a = bounded.At(x, y), &b = whole.At(x, y);
      differ += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
    }
  EXPECT_EQ(differ, 0);
}

// Redder than the grey scene: the most by which red exceeds green over columns [fromX, toX).
int MostRed(const engine::Image& img, int fromX, int toX) {
  int most = -255;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = fromX; x < toX; ++x) most = std::max(most, int(img.At(x, y).r) - int(img.At(x, y).g));
  return most;
}

TEST_F(DamageWindow, TheInterfaceBlurShowsThisFramesBloodAfterItMoves) {
  if (IsSkipped()) return;
  engine::Camera* cam = MainCamera({0, 2.5f, -5}, {0, 0, 0});
  GreyFloor();
  FluidEffect(cam);
  // A panel of the interface's blur over the left half of the screen, showing only the
  // blurred picture (its own colour fully transparent).
  engine::SceneFile::Build(nlohmann::json::parse(R"({ "objects": [ { "name": "Canvas",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [ { "name": "Blurred", "components": [
        { "type": "RectTransform", "fields": { "AnchorMin": [0, 0], "AnchorMax": [0.5, 1], "SizeDelta": [0, 0] } },
        { "type": "Image", "fields": { "Color": [1, 1, 1, 0], "Material": "materials/UIBlur.json" } } ] } ] } ] })"),
                           "blur_panel.json", engine::SceneManager::ActiveScene());
  engine::ParticleSystem* blood = Blood(300);
  Scatter(*blood, {-1.2f, 0.05f, 0}, {0.3f, 0.03f, 0.3f}, 3);
  const engine::Image under = Shot("blur_panel_over_blood.png", 2);
  const int half = under.Width() / 2;
  EXPECT_GT(MostRed(under, 0, half - 2), 30) << "the blood, blurred, under the panel";
  EXPECT_LT(MostRed(under, half + 2, under.Width()), 5);
  Scatter(*blood, {1.2f, 0.05f, 0}, {0.3f, 0.03f, 0.3f}, 3);
  const engine::Image moved = Shot("blur_panel_blood_gone.png", 1);
  EXPECT_LT(MostRed(moved, 0, half - 2), 5) << "the panel shows this frame's picture, not the last one's";
  EXPECT_GT(BloodyPixels(moved, half + 2, moved.Width()), 0);
  engine::RenderAssets::Clear();  // the shared blur material goes back to its file's values
}

TEST_F(DamageWindow, APartInPainIsTintedRed) {
  if (IsSkipped()) return;
  auto* sun = engine::GameObject::Create("Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();
  auto* puppet = engine::Templates::Instantiate("Puppet");
  auto* character = puppet->GetComponent<Gameplay::Character>();
  auto* damage = puppet->AddComponent<CharacterDamage>();
  damage->Character = character;
  Physics::BodyPart* chest = character->BodyParts->GetBodyPart("Chest");
  Physics::BodyPart* hips = character->BodyParts->GetBodyPart("Hips");
  const Vec3 c = chest->Body->WorldCenterOfMass(), h = hips->Body->WorldCenterOfMass();
  engine::Camera* cam = MainCamera(c + Vec3(0, 0, 3.5f), (c + h) * 0.5f);

  engine::Image calm = Shot("pain_none.png", 1);
  chest->Pain = 1;
  Frames(1, 0.05f);
  damage->FadePain();  // 0.95 of the way to red
  engine::Image hurt = Shot("pain_chest.png", 1);
  const glm::ivec2 pc = Pixel(*cam, c, hurt), ph = Pixel(*cam, h, hurt);
  EXPECT_TRUE(Bloody(hurt.At(pc.x, pc.y))) << int(hurt.At(pc.x, pc.y).r) << " " << int(hurt.At(pc.x, pc.y).g);
  EXPECT_FALSE(Bloody(calm.At(pc.x, pc.y)));
  EXPECT_FALSE(Bloody(hurt.At(ph.x, ph.y)));  // the hips feel nothing
}

}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
