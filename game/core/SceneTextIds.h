#pragma once
// Ids of scene and template text (the "id" of objects and components and the "ref" of
// references), for authoring steps that merge one document into another.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Varnholt::Strideon::Authoring {

// The largest id or reference anywhere in `j` (0 for none).
int64_t MaxId(const nlohmann::json& j);
// Adds `offset` to every id and reference in `j`.
void ShiftIds(nlohmann::json& j, int64_t offset);

// The object of `name` anywhere in the tree of `objects`, or null.
nlohmann::json* FindObject(nlohmann::json& objects, const std::string& name);
// As FindObject; throws naming the scene when there is none.
nlohmann::json& NeedObject(nlohmann::json& objects, const std::string& name);
// The component of `type` on `object` (recursively below it with `deep`), or null.
nlohmann::json* FindComponent(nlohmann::json& object, const std::string& type, bool deep = false);
// The id of that component; throws when there is none.
int64_t ComponentId(nlohmann::json& object, const std::string& type, bool deep = false);
// A reference to the object or component of `id`.
nlohmann::json Ref(int64_t id);

}  // namespace Varnholt::Strideon::Authoring
