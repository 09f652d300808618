// A reflection probe's cube map against a camera's view of the same scene, on Mesa's software
// rasteriser: ProbeRender/0 draws one 1280x720 view, ProbeRender/1 one 128-pixel probe (six
// faces of the opaque items, then the mip levels). A lit floor, 200 boxes around the probe
// and a chrome ball at its centre; shadows on, as a player's frame has them.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"

#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"

namespace {

using namespace engine;

void ProbeRender(benchmark::State& state) {
  const bool probe = state.range(0) != 0;
  if (!bench::OpenBenchWindow(state)) return;
  RenderSystem::Install();
  {
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(math::FromEuler(50, 150, 0));
    sun->AddComponent<Light>();
    auto* floor = GameObject::Create("Floor");
    floor->GetTransform().SetLocalScale({6, 1, 6});
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->SetMesh(RenderAssets::GetMesh("Plane"));
    auto box = primitives::Builtin("Cube");
    auto grey = Material::Create("Standard");
    for (int i = 0; i < 200; ++i) {
      auto* go = GameObject::Create("Box");
      const float a = i * 0.7f, d = 3.0f + (i % 20) * 1.2f;
      go->GetTransform().SetPosition({d * std::cos(a), 0.5f + (i % 3), d * std::sin(a)});
      auto* r = go->AddComponent<MeshRenderer>();
      r->SetMesh(box);
      r->SetSharedMaterial(grey);
    }
    auto* ball = GameObject::Create("Ball");
    ball->GetTransform().SetPosition({0, 1, 0});
    auto* br = ball->AddComponent<MeshRenderer>();
    br->SetMesh(primitives::Builtin("Sphere"));
    auto chrome = Material::Create("Standard");
    chrome->SetFloat("_Reflectivity", 0.9f);
    br->SetSharedMaterial(chrome);

    CameraView view;
    view.position = {0, 4, -12};
    view.rotation = math::LookRotation(Vec3(0, 1, 0) - view.position);
    CubeRenderTexture cube(128);
    IRenderer& r = Graphics::Renderer();
    auto* gl = dynamic_cast<GlRenderer*>(&r);
    RenderScene scene = RenderSystem::BuildScene();
    auto once = [&] {
      if (probe) r.RenderCubemap(scene, ball->GetTransform().Position(), cube);
      else r.Render(scene, {&view});
      if (gl) gl->Finish();
    };
    for (int warm = 0; warm < 3; ++warm) once();
    for (auto _ : state) once();
    state.SetLabel(probe ? "one 128-pixel probe" : "one 1280x720 view");
  }
  Engine::Get().Reset();
  Graphics::Reset();
}

}  // namespace

BENCHMARK(ProbeRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
