/*
 * Keeps one loaded copy of each track piece for the whole program, in a static map of weak
 * references. A lookup is served from the map while its reference is alive, and otherwise reads
 * the file below a shared holder object and stores the result. If the holder has been destroyed,
 * the next load builds a new one.
 */
#include "game/tasks/generator/PieceTemplates.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "game/tasks/generator/TaskPiece.h"

namespace Varnholt::Strideon::Resources::Tasks {

namespace {
struct Held {
  std::map<std::string, engine::Ref<TaskPiece>> pieces;
  engine::Ref<engine::GameObject> holder;
};
Held& H() {
  static Held h;
  return h;
}

engine::GameObject* Holder() {
  Held& h = H();
  if (engine::GameObject* g = h.holder.Get()) return g;
  auto* g = engine::GameObject::Create("HeldPieceTemplates");
  g->SetActive(false);
  h.holder = g;
  return g;
}

TaskPiece* Load(const std::string& name) {
  // The name becomes part of a path, so it is checked before the path is built: "ramp" gives
  // templates/pieces/ramp.json.
  if (!engine::Assets::IsPlainName(name)) throw engine::Error("piece '" + name + "': not a plain file name");
  const std::string rel = std::string(PieceTemplates::kFolder) + "/" + name + ".json";
  if (!engine::Assets::Exists(rel)) throw engine::Error("piece '" + name + "': no template file " + rel);
  const std::string file = engine::Assets::Path(rel);
  engine::GameObject* holder = Holder();
  auto roots = engine::SceneFile::Load(engine::Assets::ReadText(rel), file, holder->GetScene(), &holder->GetTransform());
  TaskPiece* piece = roots.size() == 1 ? roots.front()->GetComponent<TaskPiece>() : nullptr;
  if (!piece || !piece->ExitPoint) {
    // The roots already hang below the holder here. A failed name is not remembered, so without
    // this each retry would leave more objects behind.
    for (auto* r : roots) engine::DestroyImmediate(r);
    throw engine::Error("piece '" + name + "': " + file + " must hold one root with a TaskPiece and its ExitPoint");
  }
  return piece;
}
}  // namespace

TaskPiece* PieceTemplates::Get(const std::string& name) {
  Held& h = H();
  auto it = h.pieces.find(name);
  if (it != h.pieces.end())
    if (TaskPiece* p = it->second.Get()) return p;
  TaskPiece* p = Load(name);
  h.pieces[name] = p;
  return p;
}

// The piece is not moved below the holder, so Clear forgets it without destroying it.
void PieceTemplates::Register(const std::string& name, TaskPiece* piece) { H().pieces[name] = piece; }

void PieceTemplates::Clear() {
  Held& h = H();
  if (engine::GameObject* g = h.holder.Get()) engine::DestroyImmediate(g);
  h.holder.Reset();
  h.pieces.clear();
}

}  // namespace Varnholt::Strideon::Resources::Tasks
