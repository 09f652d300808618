#include "engine/serial/SceneFile.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {
namespace {

Object* FindByInstanceId(uint64_t id) {
  for (auto& go : SceneManager::AllObjects()) {
    if (go->InstanceId() == id) return go.get();
    for (auto& c : go->Components())
      if (c->InstanceId() == id) return c.get();
  }
  return nullptr;
}

class ReadContext : public ReferenceContext {
 public:
  std::unordered_map<int64_t, Object*> byId;
  struct Pending {
    int64_t id;
    bool external;
    std::string where;
    std::function<void(Object*)> assign;
  };
  std::vector<Pending> pending;

  int64_t IdOf(const Object*) override { return 0; }
  void Defer(int64_t id, bool external, const std::string& where, std::function<void(Object*)> assign) override {
    pending.push_back({id, external, where, std::move(assign)});
  }
  std::vector<std::function<void()>> after;
  void AfterResolve(std::function<void()> fn) override { after.push_back(std::move(fn)); }
  void Resolve() {
    for (auto& p : pending) {
      Object* o = nullptr;
      if (p.external) {
        o = FindByInstanceId(static_cast<uint64_t>(p.id));
        if (!o) throw Error(p.where + ": the referenced object no longer exists");
      } else {
        auto it = byId.find(p.id);
        if (it == byId.end()) throw Error(p.where + ": no entry with id " + std::to_string(p.id));
        o = it->second;
      }
      p.assign(o);
    }
    for (auto& fn : after) fn();
  }
};

struct Built {
  Component* component;
  nlohmann::json fields;
  std::string where;
};

GameObject* BuildObject(const nlohmann::json& j, const std::string& file, Scene* scene, Transform* parent,
                        ReadContext& ctx, std::vector<Built>& built, std::vector<GameObject*>& all) {
  std::string name = j.value("name", std::string("GameObject"));
  std::string where = file + ": object '" + name + "'";
  if (!j.is_object()) throw Error(file + ": an object entry must be a JSON object");
  static const std::set<std::string> keys = {"id", "name", "active", "layer", "position", "rotation",
                                             "scale", "components", "children"};
  for (auto& [k, v] : j.items())
    if (!keys.count(k)) throw Error(where + ": unknown key '" + k + "'");
  GameObject* go = GameObject::Create(name, scene);
  go->SetConstructing(true);
  all.push_back(go);
  if (parent) go->GetTransform().SetParent(parent, false);
  if (j.contains("id")) {
    int64_t id = j["id"].get<int64_t>();
    where += " (id " + std::to_string(id) + ")";
    if (ctx.byId.count(id)) throw Error(where + ": duplicate id " + std::to_string(id));
    ctx.byId[id] = go;
  }
  try {
    go->SetLayer(j.value("layer", 0));
  } catch (const std::exception& e) {
    throw Error(where + ": " + e.what());
  }
  go->SetActive(j.value("active", true));
  // The transform reads its pose like any field.
  nlohmann::json tf = nlohmann::json::object();
  if (j.contains("position")) tf["LocalPosition"] = j["position"];
  if (j.contains("rotation")) tf["LocalRotation"] = j["rotation"];
  if (j.contains("scale")) tf["LocalScale"] = j["scale"];
  const size_t poseEntry = built.size();
  built.push_back({&go->GetTransform(), tf, where + " transform"});
  if (j.contains("components")) {
    for (auto& cj : j["components"]) {
      std::string type = cj.value("type", std::string());
      std::string cwhere = where + " component '" + type + "'";
      if (type == "Transform") throw Error(cwhere + ": the transform is given by position, rotation and scale");
      auto comp = ComponentRegistry::Create(type);
      if (!comp) throw Error(cwhere + ": unknown component type");
      for (auto& [k, v] : cj.items())
        if (k != "type" && k != "id" && k != "enabled" && k != "fields")
          throw Error(cwhere + ": unknown key '" + k + "'");
      Component* c = nullptr;
      if (dynamic_cast<Transform*>(comp.get())) {
        // A transform subclass (a UI rect transform) takes the transform's place;
        // the pose entry reads into it too.
        if (built[poseEntry].component != &go->GetTransform() || go->GetTransform().TypeName() != std::string("Transform"))
          throw Error(cwhere + ": an object has one transform");
        std::unique_ptr<Transform> t(static_cast<Transform*>(comp.release()));
        c = go->ReplaceTransform(std::move(t));
        built[poseEntry].component = c;
      } else {
        c = go->AddComponentInstance(std::move(comp));
        c->SetEnabled(cj.value("enabled", true));
      }
      if (cj.contains("id")) {
        int64_t id = cj["id"].get<int64_t>();
        if (ctx.byId.count(id)) throw Error(cwhere + ": duplicate id " + std::to_string(id));
        ctx.byId[id] = c;
      }
      built.push_back({c, cj.value("fields", nlohmann::json::object()), cwhere});
    }
  }
  if (j.contains("children"))
    for (auto& ch : j["children"]) BuildObject(ch, file, scene, &go->GetTransform(), ctx, built, all);
  return go;
}

class WriteContext : public ReferenceContext {
 public:
  std::unordered_map<const Object*, int64_t> ids;
  int64_t next = 1;
  int64_t IdOf(const Object* o) override {
    if (auto* t = dynamic_cast<const Transform*>(o)) o = &t->GetGameObject();
    auto it = ids.find(o);
    return it == ids.end() ? 0 : it->second;
  }
  void Defer(int64_t, bool, const std::string&, std::function<void(Object*)>) override {}
  void Number(const GameObject* go) {
    ids[go] = next++;
    for (auto& c : go->Components())
      if (!dynamic_cast<const Transform*>(c.get())) ids[c.get()] = next++;
    for (Transform* ch : go->GetTransform().Children()) Number(&ch->GetGameObject());
  }
};

nlohmann::json WriteObject(const GameObject* go, WriteContext& ctx) {
  nlohmann::json j;
  j["id"] = ctx.ids[go];
  j["name"] = go->Name();
  j["active"] = go->ActiveSelf();
  j["layer"] = go->Layer();
  {
    nlohmann::json tf = nlohmann::json::object();
    FieldVisitor v(tf, false, &ctx, go->Name());
    go->GetTransform().Visit(v);
    j["position"] = tf["LocalPosition"];
    j["rotation"] = tf["LocalRotation"];
    j["scale"] = tf["LocalScale"];
  }
  j["components"] = nlohmann::json::array();
  if (go->GetTransform().TypeName() != std::string("Transform")) {
    // A transform subclass is written as a component of its type, without the pose.
    nlohmann::json cj;
    cj["type"] = go->GetTransform().TypeName();
    nlohmann::json fields = nlohmann::json::object();
    FieldVisitor v(fields, false, &ctx, go->Name());
    go->GetTransform().Visit(v);
    fields.erase("LocalPosition");
    fields.erase("LocalRotation");
    fields.erase("LocalScale");
    cj["fields"] = fields;
    j["components"].push_back(cj);
  }
  for (auto& c : go->Components()) {
    if (dynamic_cast<const Transform*>(c.get()) || !c->Alive()) continue;
    nlohmann::json cj;
    cj["type"] = c->TypeName();
    cj["id"] = ctx.ids[c.get()];
    cj["enabled"] = c->Enabled();
    nlohmann::json fields = nlohmann::json::object();
    FieldVisitor v(fields, false, &ctx, go->Name());
    c->Visit(v);
    cj["fields"] = fields;
    j["components"].push_back(cj);
  }
  if (go->GetTransform().ChildCount() > 0) {
    j["children"] = nlohmann::json::array();
    for (Transform* ch : go->GetTransform().Children()) j["children"].push_back(WriteObject(&ch->GetGameObject(), ctx));
  }
  return j;
}

}  // namespace

nlohmann::json SceneFile::Parse(const std::string& text, const std::string& file) {
  try {
    return nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    throw Error(file + ": not valid JSON: " + e.what());
  }
}

std::vector<GameObject*> SceneFile::Build(const nlohmann::json& doc, const std::string& file, Scene* scene,
                                          Transform* parent) {
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw Error(file + ": expected {\"objects\": [...]}");
  ReadContext ctx;
  std::vector<Built> built;
  std::vector<GameObject*> all, roots;
  try {
    for (auto& oj : doc["objects"]) roots.push_back(BuildObject(oj, file, scene, parent, ctx, built, all));
    for (auto& b : built) {
      FieldVisitor v(b.fields, true, &ctx, b.where);
      b.component->Visit(v);
      v.CheckAllVisited();
    }
    ctx.Resolve();
  } catch (...) {
    for (auto it = all.rbegin(); it != all.rend(); ++it) (*it)->DestroyNow();
    throw;
  }
  for (GameObject* go : all) go->SetConstructing(false);
  for (GameObject* go : roots)
    if (go->Alive()) go->RunActivation();
  return roots;
}

nlohmann::json SceneFile::Write(const std::vector<GameObject*>& roots) {
  WriteContext ctx;
  for (auto* r : roots) ctx.Number(r);
  nlohmann::json doc;
  doc["objects"] = nlohmann::json::array();
  for (auto* r : roots) doc["objects"].push_back(WriteObject(r, ctx));
  return doc;
}

GameObject* Templates::Instantiate(const nlohmann::json& doc, const std::string& file, Transform* parent) {
  Scene* scene = parent ? parent->GetGameObject().GetScene() : SceneManager::ActiveScene();
  auto roots = SceneFile::Build(doc, file, scene, parent);
  if (roots.size() != 1) {
    for (auto* r : roots) r->DestroyNow();
    throw Error(file + ": a template holds exactly one root object");
  }
  return roots.front();
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
  std::string rel = Assets::TemplatePath(name);
  return Instantiate(SceneFile::Parse(Assets::ReadText(rel), Assets::Path(rel)), Assets::Path(rel), parent);
}

GameObject* Templates::Instantiate(const GameObject& original, Transform* parent) {
  auto doc = SceneFile::Write({const_cast<GameObject*>(&original)});
  return Instantiate(doc, "copy of '" + original.Name() + "'", parent);
}

GameObject* Templates::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  auto doc = SceneFile::Write({const_cast<GameObject*>(&original)});
  doc["objects"][0]["position"] = {position.x, position.y, position.z};
  doc["objects"][0]["rotation"] = {rotation.x, rotation.y, rotation.z, rotation.w};
  if (parent) {
    // The pose is given in world space: convert to the parent's.
    Vec3 lp = parent->InverseTransformPoint(position);
    Quat lr = glm::inverse(parent->Rotation()) * rotation;
    doc["objects"][0]["position"] = {lp.x, lp.y, lp.z};
    doc["objects"][0]["rotation"] = {lr.x, lr.y, lr.z, lr.w};
  }
  return Instantiate(doc, "copy of '" + original.Name() + "'", parent);
}

}  // namespace engine
