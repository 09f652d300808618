/*
 * Holds a scene's start-up lists and serves them through static functions that share one reference
 * to the current instance. Awake points that reference at the new component and then starts the
 * set-up, which reads the lists back through it. Check works the other way and refills the lists
 * from the loaded objects.
 */
#include "game/core/SceneData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/SceneHandler.h"

STRIDEON_COMPONENT(Varnholt::Strideon::SceneManagement::SceneData, "SceneData");

namespace Varnholt::Strideon::SceneManagement {
namespace {

engine::Ref<SceneData>& InstanceRef() {
  static engine::Ref<SceneData> instance;
  return instance;
}

// The list of objects to switch on, as a field that refuses empty entries when read.
struct RequiredObjects {
  // Points at the component's own vector, so reading into a temporary wrapper fills the real list.
  std::vector<engine::Ref<engine::GameObject>>* list;
};

}  // namespace
}  // namespace Varnholt::Strideon::SceneManagement

namespace engine {
// Chosen by the wrapper's type, so the null check applies to this field alone and other lists of
// object references keep the ordinary codec.
template <>
struct FieldCodec<Varnholt::Strideon::SceneManagement::RequiredObjects> {
  using Objects = std::vector<Ref<GameObject>>;
  static void Write(Json& j, const Varnholt::Strideon::SceneManagement::RequiredObjects& r, FieldVisitor& fv) {
    FieldCodec<Objects>::Write(j, *r.list, fv);
  }
  static void Read(const Json& j, Varnholt::Strideon::SceneManagement::RequiredObjects& r, FieldVisitor& fv,
                   const std::string& where) {
    // Runs before the list codec so that the error can give the index: a list whose second entry
    // is null fails with "[1]" after the field's location. A value that is not an array goes
    // straight to the codec.
    if (j.is_array())
      for (std::size_t i = 0; i < j.size(); ++i)
        if (j[i].is_null())
          throw Error(where + "[" + std::to_string(i) + "]: empty entry; every object to switch on must be given");
    FieldCodec<Objects>::Read(j, *r.list, fv, where);
  }
};
}  // namespace engine

namespace Varnholt::Strideon::SceneManagement {

void SceneData::Visit(engine::FieldVisitor& v) {
  v.Field("OnAwake", OnAwake);
  v.Field("OnStart", OnStart);
  RequiredObjects roots{&ActiveRootObjects};
  v.Field("ActiveRootObjects", roots);
  v.Field("LoadingIndicator", LoadingIndicator);
}

void SceneData::Awake() {
  // Must come before the set-up, which finds the lists through Instance; otherwise it would work
  // on the previous scene's data or on none.
  InstanceRef() = engine::Ref<SceneData>(this);
  // Read for its effect: sets this scene up (and creates the handler on the first scene).
  (void)SceneHandler::Initialized();
}

SceneData* SceneData::Instance() { return InstanceRef().Get(); }

SceneData* SceneData::GetOrFindInstance() {
  if (SceneData* live = Instance()) return live;
  SceneData* found = engine::FindObjectOfType<SceneData>();
  // A failed search stores an empty reference, so the next call searches again.
  InstanceRef() = engine::Ref<SceneData>(found);
  return found;
}

// The raw pointers are valid only while their components live, so use them at once rather than
// keep them.
std::vector<IOnAwake*> SceneData::GetOnAwake() {
  std::vector<IOnAwake*> out;
  if (SceneData* d = Instance())
    for (auto& ref : d->OnAwake)
      if (auto* c = dynamic_cast<IOnAwake*>(ref.Get())) out.push_back(c);
  return out;
}

std::vector<IOnStart*> SceneData::GetOnStart() {
  std::vector<IOnStart*> out;
  if (SceneData* d = Instance())
    for (auto& ref : d->OnStart)
      if (auto* c = dynamic_cast<IOnStart*>(ref.Get())) out.push_back(c);
  return out;
}

std::vector<engine::Ref<engine::GameObject>> SceneData::GetActiveRootObjects() {
  if (SceneData* d = Instance()) return d->ActiveRootObjects;
  return {};
}

void SceneData::SetLoading(bool on) {
  SceneData* d = Instance();
  if (d && d->LoadingIndicator) d->LoadingIndicator->SetActive(on);
}

void SceneData::SetRootObjects(bool on) {
  SceneData* d = GetOrFindInstance();
  if (!d) return;
  auto roots = d->ActiveRootObjects;  // a hook may change the list
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (roots[i])
      roots[i]->SetActive(on);
    else
      engine::Log::Error("SceneData: entry " + std::to_string(i) + " of ActiveRootObjects is empty");
  }
}

void SceneData::Check() {
  SceneData* d = GetOrFindInstance();
  if (!d) return;
  // The lists are rebuilt, not merged: entries and an order set by hand are lost, and a repeated
  // call adds no duplicates.
  d->OnAwake.clear();
  d->OnStart.clear();
  d->ActiveRootObjects.clear();
  for (engine::Component* c : engine::FindObjectsOfType<engine::Component>()) {
    // Two separate tests, because a component that implements both interfaces belongs on both
    // lists.
    if (dynamic_cast<IOnAwake*>(c)) d->OnAwake.emplace_back(c);
    if (dynamic_cast<IOnStart*>(c)) d->OnStart.emplace_back(c);
  }
  engine::Scene* persistent = engine::SceneManager::PersistentScene();
  for (auto& go : engine::SceneManager::AllObjects()) {
    if (!go->Alive() || go->DestroyPending() || go->GetScene() == persistent) continue;
    // Only active roots are listed. The SceneData's own object stays out, or SetRootObjects(false)
    // would switch it off with the rest.
    if (go->GetTransform().Parent() || !go->ActiveSelf() || go.get() == &d->GetGameObject()) continue;
    d->ActiveRootObjects.emplace_back(go.get());
  }
}

}  // namespace Varnholt::Strideon::SceneManagement
