// A frame of 4096 blood particles lying over a lit floor at 1280x720 on Mesa's software
// rasteriser, drawn through the whole render system, with the fluid effect on the main
// camera (the fluid camera's pass, the composite, the blur copy's mips and the copy to the
// screen) and without it (the effect switched off: the main camera, which does not see the
// fluid layer, draws straight on the screen). The two alternate frame by frame after a
// warm-up (see AlternatingFrames); the counters are the medians of a frame without and with
// the effect and of what it adds, in wall time and in the process's CPU time.
// FluidEffectFrame/1 has the puddles in view, FluidEffectFrame/0 the camera turned away
// from them, FluidEffectFrame/2 the puddles in view under a panel of the interface's blur
// over half the screen, drawn in both setups (so its blur copy's mips are built each frame
// with the effect on). (Puddles in view, the effect over the whole frame: it added 83-85 ms of CPU and
// 24-25 ms of wall time a frame at a load of 9-11; kept to the pixels the particles can
// cover, with copies that run no shader and three mip levels: 3.5-7.8 ms of CPU at 37-55.
// The camera drawing straight into the blur texture with the blood blended over it there,
// the fluid drawn over that texture's own depth, one triangle a disc, and mips built only
// when the interface samples them (this scene draws no interface: none are built): against
// the build before, alternating, 4 runs each at a load of 26-30, it added 1.6-2.4 ms of wall
// time (before 5.0-6.8) and -6.3 to -4.5 ms of CPU (before 6.7-8.5): the camera's
// single-sampled image costs less than the screen's four samples.)
#include <algorithm>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/AlternatingFrames.h"
#include "bench/BenchWindow.h"

#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Layers.h"
#include "game/puppet/EffectRenderer.h"
#include "game/puppet/SelfCollision.h"

namespace {

using namespace engine;
namespace Layers = Varnholt::Strideon::Layers;

void FluidEffectFrame(benchmark::State& state) {
  const bool inView = state.range(0) != 0;
  const bool blurPanel = state.range(0) == 2;
  if (!bench::OpenBenchWindow(state)) return;
  Engine& eng = Engine::Get();
  RenderSystem::Install();
  {
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(math::FromEuler(50, 150, 0));
    sun->AddComponent<Light>();
    auto* floor = GameObject::Create("Floor");
    floor->GetTransform().SetLocalScale({4, 1, 4});
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->SetMesh(RenderAssets::GetMesh("Plane"));
    fr->SetSharedMaterial(RenderAssets::GetMaterial("puppet/materials/Floor.json"));

    auto* camObject = GameObject::Create("Main");
    camObject->GetTransform().SetPosition({0, 3, -5});
    camObject->GetTransform().LookAt(inView ? Vec3(0, 0, 0) : Vec3(0, 3, -10));
    auto* cam = camObject->AddComponent<Camera>();
    cam->MainCamera = true;
    cam->CullingMask = ~static_cast<uint32_t>(Layers::Mask(Layers::Fluid));
    auto* fluidObject = GameObject::Create("FluidCamera");
    fluidObject->GetTransform().SetParent(&camObject->GetTransform(), false);
    auto* fluid = fluidObject->AddComponent<Camera>();
    fluid->CullingMask = Layers::Mask(Layers::Fluid);
    fluid->ClearFlags = ClearMode::SolidColor;
    fluid->BackgroundColor = {0, 0, 0, 0};
    fluid->SetEnabled(false);
    auto* effect = camObject->AddComponent<Varnholt::Strideon::Resources::Scripts::EffectRenderer>();
    effect->FluidCamera = fluid;
    effect->Material = RenderAssets::GetMaterial("materials/FluidComposite.json");
    effect->BlurMaterial = RenderAssets::GetMaterial("materials/UIBlur.json");

    if (blurPanel) {
      // Only the blurred picture shows through the panel (its own colour fully transparent).
      SceneFile::Build(nlohmann::json::parse(R"({ "objects": [ { "name": "Canvas",
          "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
          "children": [ { "name": "Blurred", "components": [
            { "type": "RectTransform", "fields": { "AnchorMin": [0, 0], "AnchorMax": [0.5, 1], "SizeDelta": [0, 0] } },
            { "type": "Image", "fields": { "Color": [1, 1, 1, 0], "Material": "materials/UIBlur.json" } } ] } ] } ] })"),
                       "blur_panel.json", SceneManager::ActiveScene());
    }

    // 4096 particles in four puddles, still (no emission, no gravity, no collision).
    auto* go = Templates::Instantiate("Blood");
    // Drawing alone: the particles stay put.
    go->GetComponent<Varnholt::Strideon::Resources::Scripts::SelfCollision>()->SetEnabled(false);
    auto* blood = go->GetComponent<ParticleSystem>();
    blood->Stop();
    blood->GravityModifier = 0;
    blood->Collision = false;
    blood->SetMaxParticles(4096);
    blood->Emit(4096);
    Random r(1);
    int i = 0;
    for (Vec3& p : blood->Positions()) {
      const Vec3 centre((i % 2) * 2.0f - 1.0f, 0.03f, (i / 2 % 2) * 2.0f - 1.0f);
      p = centre + Vec3(r.Range(-0.6f, 0.6f), r.Range(0, 0.05f), r.Range(-0.6f, 0.6f));
      ++i;
    }
    for (Vec3& v : blood->Velocities()) v = Vec3(0);
    for (float& l : blood->RemainingLifetimes()) l = 1e6f;

    auto* gl = dynamic_cast<GlRenderer*>(&Graphics::Renderer());
    const auto frame = [&] {
      eng.RunFrame(1.0f / 60);
      if (gl) gl->Finish();
    };
    const auto setUp = [&](bool on) { effect->SetEnabled(on); };
    // Both setups warmed up: their targets made, their shaders compiled.
    for (int warm = 0; warm < 5; ++warm) {
      setUp(warm % 2 == 0);
      frame();
    }
    bench::AlternatingTimes t;
    for (auto _ : state) t = bench::TimeAlternating(setUp, frame, {.rounds = 30, .warmFrames = 1, .frames = 2});
    state.counters["withoutMs"] = t.first;
    state.counters["withMs"] = t.second;
    state.counters["addedMs"] = t.added;
    state.counters["withoutCpuMs"] = t.firstCpu;
    state.counters["withCpuMs"] = t.secondCpu;
    state.counters["addedCpuMs"] = t.addedCpu;
    state.counters["particles"] = blood->ParticleCount();
    state.SetLabel(blurPanel ? "puddles in view, interface blur" : inView ? "puddles in view" : "puddles out of view");
  }
  eng.Reset();
  Graphics::Reset();
}

}  // namespace

BENCHMARK(FluidEffectFrame)->Arg(1)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
