#pragma once
// A scene or template file as the entries the builder walks: each object's members
// and components by name. Read from text, only the values a field visitor reads
// (names, ids, the pose, component fields) become JSON; the tree of objects and
// components is kept as flat lists, which is much cheaper to make and to free than
// a JSON tree of the whole file. Read from a JSON tree (a copy of live objects), the
// entries point into that tree, which must outlive them.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Scene.h"

namespace engine {

struct ComponentEntry {
  bool isObject = true;  // false: the entry is not a JSON object
  const nlohmann::json* type = nullptr;
  const nlohmann::json* id = nullptr;
  const nlohmann::json* enabled = nullptr;
  const nlohmann::json* fields = nullptr;
  std::optional<std::string> unknownKey;  // the first other member in the order of names
};

struct ObjectEntry {
  bool isObject = true;  // false: the entry is not a JSON object
  const nlohmann::json* name = nullptr;
  const nlohmann::json* id = nullptr;
  const nlohmann::json* layer = nullptr;
  const nlohmann::json* active = nullptr;
  // An object holding the entry's "position", "rotation" and "scale" (other members
  // may be there too); none when it has none of them.
  const nlohmann::json* pose = nullptr;
  // "components" and "children" that are not arrays, for the message.
  const nlohmann::json* componentsValue = nullptr;
  const nlohmann::json* childrenValue = nullptr;
  std::optional<std::string> unknownKey;  // the first other member in the order of names
  int32_t firstComponent = 0, componentCount = 0;
  int32_t firstChild = -1, lastChild = -1, next = -1;  // indexes into the document's objects
};

class SceneDocument final : public ParsedScene {
 public:
  // Parses a file's text; a fault of the JSON itself, or a document nested more than
  // `maxJsonDepth` levels, throws engine::Error naming `file`.
  static std::unique_ptr<SceneDocument> Parse(const std::string& text, const std::string& file, int maxJsonDepth);
  // Refuses text nested more than `maxJsonDepth` levels before anything is built:
  // later walks of JSON values (copies, comparisons, writing) recurse.
  static void CheckDepth(const std::string& text, const std::string& file, int maxJsonDepth);
  // The entries of a JSON tree; `doc` must outlive the document.
  static std::unique_ptr<SceneDocument> FromJson(const nlohmann::json& doc);

  // {"objects": [...]} at the top.
  bool HasObjectList() const { return hasObjectList_; }
  int32_t FirstRoot() const { return firstRoot_; }
  const ObjectEntry& Object(int32_t i) const { return objects_[static_cast<size_t>(i)]; }
  const ComponentEntry& Component(int32_t i) const { return components_[static_cast<size_t>(i)]; }
  // Entries read, those of members given twice included.
  size_t ObjectCount() const { return objects_.size(); }
  size_t ComponentCount() const { return components_.size(); }

 private:
  friend class SceneTextReader;
  friend class SceneJsonReader;
  bool hasObjectList_ = false;
  int32_t firstRoot_ = -1, lastRoot_ = -1;
  std::deque<ObjectEntry> objects_;
  std::deque<ComponentEntry> components_;
  std::deque<nlohmann::json> values_;  // values read from text (deques: entries never move)
};

// The JSON library's message without its tag ("[json.exception.type_error.302] ").
std::string JsonErrorText(const std::exception& e);

}  // namespace engine
