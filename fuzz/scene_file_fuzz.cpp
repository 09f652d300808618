// Scene files from arbitrary text: read and built, fields and references included,
// under an inactive holder (so no component's hooks load media or step physics), then
// destroyed. A load either succeeds or throws engine::Error; anything else (a crash,
// another exception, a sanitizer report, a hang, a huge allocation) is a fault. The
// text is read both ways, straight into entries as files load and through a JSON
// tree as copies are, and both must build the same objects or fail with one message.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "fuzz/FuzzSupport.h"

namespace {
engine::GameObject* holder = nullptr;

std::string Outcome(const std::string& text, bool throughTree) {
  try {
    auto roots = throughTree ? engine::SceneFile::Build(engine::SceneFile::Parse(text, "fuzz.json"), "fuzz.json",
                                                        holder->GetScene(), &holder->GetTransform())
                             : engine::SceneFile::Load(text, "fuzz.json", holder->GetScene(), &holder->GetTransform());
    std::string written = engine::SceneFile::Write(roots).dump();
    for (auto* root : roots) root->DestroyNow();
    return written;
  } catch (const engine::Error& e) {
    return std::string("error: ") + e.what();
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = strideon::fuzz::Text(data, size);
  const std::string loaded = Outcome(text, false);
  const std::string parsed = Outcome(text, true);
  if (loaded != parsed) {
    std::fprintf(stderr, "the two readers differ:\n%s\n%s\n", loaded.c_str(), parsed.c_str());
    std::abort();
  }
  return 0;
}
