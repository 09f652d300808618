/*
 * Searches and renumbers scene JSON by walking it recursively. Shifting one document by the MaxId
 * of another moves its positive ids above all ids of the other, so the two can be merged without a
 * clash. The Find functions return null on a miss, while NeedObject and ComponentId turn that into
 * an exception.
 */
#include "game/core/SceneTextIds.h"

#include <algorithm>
#include <stdexcept>

namespace Varnholt::Strideon::Authoring {

int64_t MaxId(const nlohmann::json& j) {
  // Starting from 0 means negative ids never show in the result.
  int64_t m = 0;
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      if ((k == "id" || k == "ref") && v.is_number_integer()) m = std::max(m, v.get<int64_t>());
      m = std::max(m, MaxId(v));
    }
  } else if (j.is_array()) {
    for (const auto& v : j) m = std::max(m, MaxId(v));
  }
  return m;
}

void ShiftIds(nlohmann::json& j, int64_t offset) {
  if (j.is_object()) {
    for (auto& [k, v] : j.items()) {
      // Ids and references move together: with offset 40, an id of 3 and a ref to 3 both become
      // 43, so links inside the document still hold.
      if ((k == "id" || k == "ref") && v.is_number_integer())
        v = v.get<int64_t>() + offset;
      else
        ShiftIds(v, offset);
    }
  } else if (j.is_array()) {
    for (auto& v : j) ShiftIds(v, offset);
  }
}

// Depth first, so with duplicate names the first in document order wins. The pointer leads into
// the document, and changing the arrays around it can invalidate it.
nlohmann::json* FindObject(nlohmann::json& objects, const std::string& name) {
  for (auto& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (nlohmann::json* found = FindObject(o["children"], name)) return found;
  }
  return nullptr;
}

nlohmann::json& NeedObject(nlohmann::json& objects, const std::string& name) {
  nlohmann::json* o = FindObject(objects, name);
  if (!o) throw std::runtime_error("the scene Game has no object " + name);
  return *o;
}

nlohmann::json* FindComponent(nlohmann::json& object, const std::string& type, bool deep) {
  for (auto& c : object["components"])
    if (c["type"] == type) return &c;
  if (deep && object.contains("children"))
    for (auto& child : object["children"])
      if (nlohmann::json* found = FindComponent(child, type, true)) return found;
  return nullptr;
}

int64_t ComponentId(nlohmann::json& object, const std::string& type, bool deep) {
  nlohmann::json* c = FindComponent(object, type, deep);
  if (!c) throw std::runtime_error("the scene Game has no " + type + " under " + object.value("name", ""));
  return (*c)["id"].get<int64_t>();
}

nlohmann::json Ref(int64_t id) { return {{"ref", id}}; }

}  // namespace Varnholt::Strideon::Authoring
