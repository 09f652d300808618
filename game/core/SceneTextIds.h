#pragma once
// Ids of scene and template text (the "id" of objects and components and the "ref" of
// references), for authoring steps that merge one document into another.
#include <cstdint>

#include <nlohmann/json.hpp>

namespace Varnholt::Strideon::Authoring {

// The largest id or reference anywhere in `j` (0 for none).
int64_t MaxId(const nlohmann::json& j);
// Adds `offset` to every id and reference in `j`.
void ShiftIds(nlohmann::json& j, int64_t offset);

}  // namespace Varnholt::Strideon::Authoring
