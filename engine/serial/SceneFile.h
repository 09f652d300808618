#pragma once
// Scene and template files: JSON trees of objects with their components.
//
// {
//   "objects": [
//     { "id": 1, "name": "Sun", "active": true, "layer": 0,
//       "position": [0, 3, 0], "rotation": [50, -30, 0], "scale": [1, 1, 1],
//       "components": [ { "type": "Light", "id": 2, "enabled": true, "fields": { "Intensity": 1.2 } } ],
//       "children": [ ... ] }
//   ]
// }
//
// "rotation" is Euler degrees ([x, y, z]) or a quaternion ([x, y, z, w]). References
// between objects and components are {"ref": id}; an object's id also names its
// components for a field of component type.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/serial/SceneDocument.h"

namespace engine {

class Scene;

class SceneFile {
 public:
  // Objects nest at most this deep; a document's arrays and objects at most kMaxJsonDepth.
  static constexpr int kMaxDepth = 128;
  static constexpr int kMaxJsonDepth = 1024;
  // Builds the objects of `doc` as roots of `scene` (or children of `parent`),
  // then runs the awake and enable hooks of those active in the hierarchy.
  // Any fault (unknown component type or field, a missing reference, a value no scene
  // can mean, objects nested too deep) throws engine::Error naming `file` and the
  // entry; nothing is left behind.
  static std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& file, Scene* scene,
                                        Transform* parent = nullptr);
  static std::vector<GameObject*> Build(const SceneDocument& doc, const std::string& file, Scene* scene,
                                        Transform* parent = nullptr);
  // A file's text read and built (the way scenes and templates load: its object tree
  // never becomes a JSON tree).
  static std::vector<GameObject*> Load(const std::string& text, const std::string& file, Scene* scene,
                                       Transform* parent = nullptr);
  // A file's text read into its entries; faults of the JSON throw engine::Error naming `file`.
  static std::unique_ptr<SceneDocument> Read(const std::string& text, const std::string& file);
  // The objects and their subtrees as a document (references outside them are kept as external).
  static nlohmann::json Write(const std::vector<GameObject*>& roots);
  static nlohmann::json Parse(const std::string& text, const std::string& file);
};

// Ready-made object trees instantiated from data.
class Templates {
 public:
  // A copy of assets/templates/<name>.json under `parent` (none: a root of the active scene).
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
  // A copy of an existing object and its subtree; references inside the copy point
  // to the copied objects, references outside keep their targets.
  static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                                 Transform* parent = nullptr);
  static GameObject* Instantiate(const nlohmann::json& doc, const std::string& file, Transform* parent = nullptr);

  // An object and its subtree written once, to be copied any number of times: each copy
  // is what Instantiate(original) gave when the snapshot was taken, without writing the
  // original again. Changes made to the original afterwards do not reach later copies.
  class Snapshot {
   public:
    const std::string& Name() const { return name_; }

   private:
    friend class Templates;
    std::string name_;
    nlohmann::json doc_;
    std::unique_ptr<SceneDocument> entries_;  // over doc_
  };
  static std::shared_ptr<const Snapshot> Capture(const GameObject& original);
  // A copy of the snapshot's object under `parent` (none: a root of the active scene).
  static GameObject* Instantiate(const Snapshot& snapshot, Transform* parent = nullptr);
};

}  // namespace engine
