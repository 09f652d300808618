/*
 * Builds live objects from scene and template documents, and writes live objects back to JSON.
 * Building runs in passes: the tree of objects and components is created first, then poses and
 * fields are read, then references are resolved, and at the end the roots are activated. The
 * passes share one build state, so a reference may name an entry that comes later in the file, and
 * a failure on the way can destroy what was created. Copying an object goes through the same
 * route: it is written to JSON and built again, with looser rules for its scale.
 */
#include "engine/serial/SceneFile.h"

#include <deque>
#include <map>
#include <set>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneDocument.h"

namespace engine {
namespace {

// Collects the references met while fields are read and assigns them once the whole tree exists.
// Ids come in two kinds: those given in the document, found in byId, and instance ids of live
// objects outside it, marked external.
class ReadContext : public ReferenceContext {
 public:
  std::unordered_map<int64_t, Object*> byId;
  struct Pending {
    int64_t id;
    bool external;
    std::string where;
    std::function<void(Object*)> assign;
  };
  std::deque<Pending> pending;  // deques: no copying of big arrays as a file grows
  // Live objects and components by instance id, gathered at the first external reference.
  std::unordered_map<uint64_t, Object*> byInstance;
  bool indexed = false;
  // The index is filled once per build and not refreshed. Resolve calls this after the build's own
  // objects were created, and gets null when no live object or component has the id.
  Object* FindByInstanceId(uint64_t id) {
    if (!indexed) {
      indexed = true;
      for (auto& go : SceneManager::AllObjects()) {
        byInstance[go->InstanceId()] = go.get();
        for (auto& c : go->Components()) byInstance[c->InstanceId()] = c.get();
      }
    }
    auto it = byInstance.find(id);
    return it == byInstance.end() ? nullptr : it->second;
  }

  int64_t IdOf(const Object*) override { return 0; }
  // Nothing is looked up here, because the target may be an entry whose fields have not been
  // reached yet.
  void Defer(int64_t id, bool external, const std::string& where, std::function<void(Object*)> assign) override {
    pending.push_back({id, external, where, std::move(assign)});
  }
  std::deque<std::function<void()>> after;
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
      // An Error from the assignment gets the place of the reference put in front of its message,
      // since the callback runs long after the field was read.
      try {
        p.assign(o);
      } catch (const Error& e) {
        throw Error(p.where + ": " + e.what());
      }
    }
    // These callbacks run after the last assignment, so they can rely on references being in
    // place.
    for (auto& fn : after) fn();
  }
};

// One piece of reading left for the second pass. A non-null pose marks the entry as an object's
// transform, read by ReadPose; otherwise the component visits its fields. Both pointers lead into
// the document or to a static empty object.
struct Built {
  Component* component;
  const nlohmann::json* fields;
  std::string where;
  const nlohmann::json* pose = nullptr;  // the object's entry, for its transform
};

int64_t ReadId(const nlohmann::json& j, const std::string& where) {
  // The usual cases, without making the text of a fault.
  if (j.is_number_unsigned()) {
    // The parser stores 5 as unsigned and -5 as signed, so both need a branch. An unsigned value
    // above 9223372036854775807 falls through to ToInteger, as do numbers with a fraction part.
    if (j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return j.get<int64_t>();
  } else if (j.is_number_integer()) {
    return j.get<int64_t>();
  }
  if (!j.is_number()) throw Error(where + ": an id is a whole number");
  return detail::ToInteger<int64_t>(j, where + ": id");
}

// A member's value, checked for its type (a number for number_integer); none when absent.
const nlohmann::json& Member(const nlohmann::json* value, const char* key, nlohmann::json::value_t type,
                             const char* what, const std::string& where, const char* whereTail = "") {
  // A null result means that the member is absent: a null written in the document has the wrong
  // type and throws below. The object is static because callers keep references to it. Integers
  // are accepted as any kind of number, since 5 is parsed as unsigned, and ToInteger judges the
  // value later.
  static const nlohmann::json none;
  if (!value) return none;
  if (value->type() != type && !(type == nlohmann::json::value_t::number_integer && value->is_number()))
    throw Error(where + whereTail + ": '" + key + "' must be " + what);
  return *value;
}

struct BuildState {
  const std::string& file;
  const SceneDocument& doc;
  Scene* scene;
  ReadContext ctx;
  std::deque<Built> built;
  std::vector<GameObject*> all;
  bool copy;  // a copy of live objects rather than a file
};

// Static, because Built entries hold its address until the second pass.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// First pass: creates the object, its components and then its children, depth first, and queues
// their values in st.built without reading them. It throws on the first bad entry and leaves the
// cleanup to BuildTree.
GameObject* BuildObject(const ObjectEntry& j, Transform* parent, int depth, BuildState& st) {
  using Type = nlohmann::json::value_t;
  const std::string& file = st.file;
  if (!j.isObject) throw Error(file + ": an object entry must be a JSON object");
  std::string name = "GameObject";
  if (j.name) {
    if (!j.name->is_string()) throw Error(file + ": an object's name must be a string");
    name = j.name->get<std::string>();
  }
  std::string where = file + ": object '" + name + "'";
  // Roots have depth 1, so an object at depth kMaxDepth is still accepted and its child is
  // refused. This also bounds the recursion.
  if (depth > SceneFile::kMaxDepth)
    throw Error(where + ": objects nest more than " + std::to_string(SceneFile::kMaxDepth) + " levels deep");
  if (j.unknownKey) throw Error(where + ": unknown key '" + *j.unknownKey + "'");
  GameObject* go = GameObject::Create(name, st.scene);
  go->SetConstructing(true);
  // Recorded right after creation, so that a throw from any later line still gets the object
  // destroyed.
  st.all.push_back(go);
  if (parent) go->GetTransform().SetParent(parent, false);
  ReadContext& ctx = st.ctx;
  if (j.id) {
    int64_t id = ReadId(*j.id, where);
    where += " (id " + std::to_string(id) + ")";
    // Objects and components share one set of ids: a component with id 7 clashes with an object
    // with id 7.
    if (!ctx.byId.emplace(id, go).second) throw Error(where + ": duplicate id " + std::to_string(id));
  }
  if (auto& layer = Member(j.layer, "layer", Type::number_integer, "a number", where); !layer.is_null()) {
    try {
      go->SetLayer(detail::ToInteger<int>(layer, where + ": layer"));
    } catch (const std::out_of_range& e) {
      throw Error(where + ": " + e.what());
    }
  }
  if (auto& active = Member(j.active, "active", Type::boolean, "true or false", where); !active.is_null())
    go->SetActive(active.get<bool>());
  // The pose is read with the fields, into the transform or the subclass that takes its place.
  const size_t poseEntry = st.built.size();
  st.built.push_back({&go->GetTransform(), nullptr, where + " transform", j.pose ? j.pose : &EmptyObject()});
  // componentsValue is set when the member is not an array, so the call is here for its error; the
  // result is not needed.
  Member(j.componentsValue, "components", Type::array, "an array", where);
  for (int32_t ci = 0; ci < j.componentCount; ++ci) {
    const ComponentEntry& cj = st.doc.Component(j.firstComponent + ci);
    if (!cj.isObject) throw Error(where + ": a component entry must be a JSON object");
    const auto& typej = Member(cj.type, "type", Type::string, "a string", where, " component");
    std::string type = typej.is_null() ? std::string() : typej.get<std::string>();
    std::string cwhere = where + " component '" + type + "'";
    if (type == "Transform") throw Error(cwhere + ": the transform is given by position, rotation and scale");
    auto comp = ComponentRegistry::Create(type);
    if (!comp) throw Error(cwhere + ": unknown component type");
    if (cj.unknownKey) throw Error(cwhere + ": unknown key '" + *cj.unknownKey + "'");
    const auto& enabled = Member(cj.enabled, "enabled", Type::boolean, "true or false", cwhere);
    const auto& fields = Member(cj.fields, "fields", Type::object, "an object", cwhere);
    Component* c = nullptr;
    if (dynamic_cast<Transform*>(comp.get())) {
      // A transform subclass (a UI rect transform) takes the transform's place;
      // the pose entry reads into it too.
      if (st.built[poseEntry].component != &go->GetTransform() || go->GetTransform().TypeName() != std::string("Transform"))
        throw Error(cwhere + ": an object has one transform");
      // Ownership moves from the component pointer to a Transform pointer, as ReplaceTransform
      // takes the latter. The old transform is replaced, so the pose entry must be pointed at the
      // new one.
      std::unique_ptr<Transform> t(static_cast<Transform*>(comp.release()));
      c = go->ReplaceTransform(std::move(t));
      st.built[poseEntry].component = c;
    } else {
      c = go->AddComponentInstance(std::move(comp));
      // A transform subclass does not come here: its "enabled" is checked for type but not
      // applied.
      if (!enabled.is_null()) c->SetEnabled(enabled.get<bool>());
    }
    if (cj.id) {
      int64_t id = ReadId(*cj.id, cwhere);
      if (!ctx.byId.emplace(id, c).second) throw Error(cwhere + ": duplicate id " + std::to_string(id));
    }
    st.built.push_back({c, fields.is_null() ? nullptr : &fields, std::move(cwhere)});
  }
  Member(j.childrenValue, "children", Type::array, "an array", where);
  // Children come after the components because a component may have replaced the transform they
  // are parented to.
  for (int32_t ch = j.firstChild; ch >= 0; ch = st.doc.Object(ch).next)
    BuildObject(st.doc.Object(ch), &go->GetTransform(), depth + 1, st);
  return go;
}

// Reads a pose into the transform that the object ended up with. A plain Transform takes the
// entry's keys directly; for a subclass they are renamed to its field names, and keys that are
// absent stay absent.
void ReadPose(const Built& b, BuildState& st) {
  auto* t = static_cast<Transform*>(b.component);
  // Reading never changes the node.
  if (typeid(*t) == typeid(Transform)) {
    FieldVisitor v(const_cast<nlohmann::json&>(*b.pose), true, nullptr, b.where);
    t->VisitPose(v, "position", "rotation", "scale");
  } else {
    // A subclass reads its pose through its own Visit, as its other fields.
    static const std::pair<const char*, const char*> names[] = {
        {"position", "LocalPosition"}, {"rotation", "LocalRotation"}, {"scale", "LocalScale"}};
    nlohmann::json tf = nlohmann::json::object();
    for (auto [key, field] : names)
      if (auto it = b.pose->find(key); it != b.pose->end()) tf[field] = *it;
    FieldVisitor v(tf, true, &st.ctx, b.where);
    t->Visit(v);
    v.CheckAllVisited();
  }
  // A live object may be mirrored or flattened; a file's object may not.
  Vec3 s = t->LocalScale();
  // Written as a negated test so that NaN fails too. A file's scale of [1, 0, 1] or [-1, 1, 1]
  // throws, while a copy may have either.
  if (!st.copy && !(s.x > 0 && s.y > 0 && s.z > 0))
    throw Error(b.where + ": scale [" + detail::NumberText(s.x) + ", " + detail::NumberText(s.y) + ", " +
                detail::NumberText(s.z) + "] is not above zero on every axis");
}

class WriteContext : public ReferenceContext {
 public:
  std::unordered_map<const Object*, int64_t> ids;
  int64_t next = 1;
  int64_t IdOf(const Object* o) override {
    // Number gives transforms no id, so a reference to a transform is written as one to its
    // object.
    if (auto* t = dynamic_cast<const Transform*>(o)) o = &t->GetGameObject();
    auto it = ids.find(o);
    // Zero stands for an object outside the written trees; numbering starts at 1, so it can't
    // clash.
    return it == ids.end() ? 0 : it->second;
  }
  void Defer(int64_t, bool, const std::string&, std::function<void(Object*)>) override {}
  // Numbers an object, its components, then its children. A root with two components and one child
  // gets 1 for itself, 2 and 3 for the components and 4 for the child.
  void Number(const GameObject* go) {
    ids[go] = next++;
    for (auto& c : go->Components())
      if (!dynamic_cast<const Transform*>(c.get())) ids[c.get()] = next++;
    for (Transform* ch : go->GetTransform().Children()) Number(&ch->GetGameObject());
  }
};

nlohmann::json WriteObject(const GameObject* go, WriteContext& ctx) {
  nlohmann::json j;
  // Number must have covered this object before, or the lookup would insert 0.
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
    // The pose already stands at the object's own level, and BuildObject feeds both parts into the
    // same transform.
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
  SceneDocument::CheckDepth(text, file, kMaxJsonDepth);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw Error(file + ": not valid JSON: " + JsonErrorText(e));
  }
}

std::unique_ptr<SceneDocument> SceneFile::Read(const std::string& text, const std::string& file) {
  return SceneDocument::Parse(text, file, kMaxJsonDepth);
}

namespace {

std::vector<GameObject*> BuildTree(const SceneDocument& doc, const std::string& file, Scene* scene,
                                   Transform* parent, bool copy) {
  if (!doc.HasObjectList()) throw Error(file + ": expected {\"objects\": [...]}");
  BuildState st{file, doc, scene, {}, {}, {}, copy};
  // An entry has at most one id, so this sum is enough for the whole build without rehashing.
  st.ctx.byId.reserve(doc.ObjectCount() + doc.ComponentCount());
  st.all.reserve(doc.ObjectCount());
  std::vector<GameObject*> roots;
  try {
    for (int32_t i = doc.FirstRoot(); i >= 0; i = doc.Object(i).next)
      roots.push_back(BuildObject(doc.Object(i), parent, 1, st));
    for (auto& b : st.built) {
      if (b.pose) {
        ReadPose(b, st);
        continue;
      }
      // Reading never changes the node.
      FieldVisitor v(const_cast<nlohmann::json&>(b.fields ? *b.fields : EmptyObject()), true, &st.ctx,
                     std::move(b.where));
      // The place text was moved into the visitor, so messages from here on take it from there.
      try {
        b.component->Visit(v);
      } catch (const nlohmann::json::exception& e) {
        throw Error(v.Where() + ": " + JsonErrorText(e));
      }
      v.CheckAllVisited();
    }
    st.ctx.Resolve();
  } catch (...) {
    // A parent is recorded before its children, so the reverse order destroys children first.
    for (auto it = st.all.rbegin(); it != st.all.rend(); ++it) (*it)->DestroyNow();
    throw;
  }
  // The flag is cleared on every object before the first activation, so code run by one root does
  // not meet others still marked as under construction.
  for (GameObject* go : st.all) go->SetConstructing(false);
  for (GameObject* go : roots)
    if (go->Alive()) go->RunActivation();
  return roots;
}

// The count is checked after the build, so surplus roots must be destroyed before throwing. An
// empty list throws as well.
GameObject* OneRoot(std::vector<GameObject*> roots, const std::string& file) {
  if (roots.size() != 1) {
    for (auto* r : roots) r->DestroyNow();
    throw Error(file + ": a template holds exactly one root object");
  }
  return roots.front();
}

Scene* SceneOf(Transform* parent) { return parent ? parent->GetGameObject().GetScene() : SceneManager::ActiveScene(); }

GameObject* InstantiateDoc(const nlohmann::json& doc, const std::string& file, Transform* parent, bool copy) {
  // The temporary document lives until the end of this statement, which covers the whole build;
  // its entries point into doc.
  return OneRoot(BuildTree(*SceneDocument::FromJson(doc), file, SceneOf(parent), parent, copy), file);
}

}  // namespace

std::vector<GameObject*> SceneFile::Build(const nlohmann::json& doc, const std::string& file, Scene* scene,
                                          Transform* parent) {
  return BuildTree(*SceneDocument::FromJson(doc), file, scene, parent, false);
}

std::vector<GameObject*> SceneFile::Build(const SceneDocument& doc, const std::string& file, Scene* scene,
                                          Transform* parent) {
  return BuildTree(doc, file, scene, parent, false);
}

std::vector<GameObject*> SceneFile::Load(const std::string& text, const std::string& file, Scene* scene,
                                         Transform* parent) {
  return Build(*Read(text, file), file, scene, parent);
}

nlohmann::json SceneFile::Write(const std::vector<GameObject*>& roots) {
  WriteContext ctx;
  // All roots are numbered before any is written, so the first root can refer to objects under the
  // second.
  for (auto* r : roots) ctx.Number(r);
  nlohmann::json doc;
  doc["objects"] = nlohmann::json::array();
  for (auto* r : roots) doc["objects"].push_back(WriteObject(r, ctx));
  return doc;
}

GameObject* Templates::Instantiate(const nlohmann::json& doc, const std::string& file, Transform* parent) {
  return InstantiateDoc(doc, file, parent, false);
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
  const std::string rel = Assets::TemplatePath(name);
  const std::string file = Assets::Path(rel);
  return OneRoot(SceneFile::Load(Assets::ReadText(rel), file, SceneOf(parent), parent), file);
}

GameObject* Templates::Instantiate(const GameObject& original, Transform* parent) {
  auto doc = SceneFile::Write({const_cast<GameObject*>(&original)});
  return InstantiateDoc(doc, "copy of '" + original.Name() + "'", parent, true);
}

std::shared_ptr<const Templates::Snapshot> Templates::Capture(const GameObject& original) {
  auto snap = std::make_shared<Snapshot>();
  snap->name_ = original.Name();
  snap->doc_ = SceneFile::Write({const_cast<GameObject*>(&original)});
  // The entries point into doc_, so they are made from the snapshot's own copy, which must then
  // stay unchanged. Each Instantiate from it saves the writing and the walk of the JSON.
  snap->entries_ = SceneDocument::FromJson(snap->doc_);
  return snap;
}

GameObject* Templates::Instantiate(const Snapshot& snapshot, Transform* parent) {
  const std::string file = "copy of '" + snapshot.name_ + "'";
  return OneRoot(BuildTree(*snapshot.entries_, file, SceneOf(parent), parent, true), file);
}

GameObject* Templates::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  auto doc = SceneFile::Write({const_cast<GameObject*>(&original)});
  doc["objects"][0]["position"] = {position.x, position.y, position.z};
  doc["objects"][0]["rotation"] = {rotation.x, rotation.y, rotation.z, rotation.w};
  if (parent) {
    // The pose is given in world space: convert to the parent's.
    Vec3 lp = parent->InverseTransformPoint(position);
    // With a parent turned 90 degrees about y, the same world rotation becomes the identity here.
    // For an unscaled, unrotated parent at (10, 0, 0), position (12, 0, 0) becomes (2, 0, 0). The
    // scale is kept as the original's local one.
    Quat lr = glm::inverse(parent->Rotation()) * rotation;
    doc["objects"][0]["position"] = {lp.x, lp.y, lp.z};
    doc["objects"][0]["rotation"] = {lr.x, lr.y, lr.z, lr.w};
  }
  return InstantiateDoc(doc, "copy of '" + original.Name() + "'", parent, true);
}

}  // namespace engine
