#include "game/core/JsonUtil.h"

namespace Varnholt::Utils {

std::recursive_mutex& JsonUtil::Lock() {
  static std::recursive_mutex m;
  return m;
}

std::string JsonUtil::Dump(const nlohmann::json& j, bool pretty) {
  try {
    return j.dump(pretty ? 2 : -1);
  } catch (const std::exception& e) {
    throw engine::Error(std::string("JsonUtil: cannot write the value: ") + e.what());
  }
}

nlohmann::json JsonUtil::Parse(const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    throw engine::Error(std::string("JsonUtil: not valid JSON: ") + e.what());
  }
}

}  // namespace Varnholt::Utils
