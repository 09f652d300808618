// Scene files from arbitrary text: parsed and built, fields and references included,
// under an inactive holder (so no component's hooks load media or step physics), then
// destroyed. A load either succeeds or throws engine::Error; anything else (a crash,
// another exception, a sanitizer report, a hang, a huge allocation) is a fault.
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "fuzz/FuzzSupport.h"

namespace {
engine::GameObject* holder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto doc = engine::SceneFile::Parse(strideon::fuzz::Text(data, size), "fuzz.json");
    for (auto* root : engine::SceneFile::Build(doc, "fuzz.json", holder->GetScene(), &holder->GetTransform()))
      root->DestroyNow();
  } catch (const engine::Error&) {
  }
  return 0;
}
