#include "game/core/SceneTextIds.h"

#include <algorithm>

namespace Varnholt::Strideon::Authoring {

int64_t MaxId(const nlohmann::json& j) {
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
      if ((k == "id" || k == "ref") && v.is_number_integer())
        v = v.get<int64_t>() + offset;
      else
        ShiftIds(v, offset);
    }
  } else if (j.is_array()) {
    for (auto& v : j) ShiftIds(v, offset);
  }
}

}  // namespace Varnholt::Strideon::Authoring
