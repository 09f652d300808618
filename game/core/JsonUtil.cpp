#include "game/core/JsonUtil.h"

#include "engine/serial/FloatText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Varnholt::Utils {

std::recursive_mutex& JsonUtil::Lock() {
  static std::recursive_mutex m;
  return m;
}

namespace {

// Objects in their recorded member order (members without one after, by name);
// scalars as the JSON library writes them. Pretty text indents by two as its dump does.
void Write(std::string& out, const nlohmann::json& j, const engine::KeyOrder& order, bool pretty, int depth) {
  auto newline = [&](int d) {
    if (!pretty) return;
    out += '\n';
    out.append(static_cast<std::size_t>(d) * 2, ' ');
  };
  if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    std::vector<std::string> names;
    if (const auto* recorded = order.Of(j))
      for (const auto& n : *recorded)
        if (j.contains(n)) names.push_back(n);
    for (auto& [k, v] : j.items())
      if (std::find(names.begin(), names.end(), k) == names.end()) names.push_back(k);
    out += '{';
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i) out += ',';
      newline(depth + 1);
      out += nlohmann::json(names[i]).dump();
      out += pretty ? ": " : ":";
      Write(out, j.at(names[i]), order, pretty, depth + 1);
    }
    newline(depth);
    out += '}';
  } else if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
      return;
    }
    out += '[';
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ',';
      newline(depth + 1);
      Write(out, j[i], order, pretty, depth + 1);
    }
    newline(depth);
    out += ']';
  } else if (j.is_number_float()) {
    // A float member is held as the double of its shortest decimal: written as that
    // decimal (the JSON library's own shortest-double text is longer now and then).
    const double d = j.get<double>();
    const float f = static_cast<float>(d);
    if (std::isfinite(f) && engine::detail::ShortestFloat(f) == d) {
      char buf[engine::kFloatTextCapacity];
      out.append(buf, engine::FloatText(f, buf));
    } else {
      out += j.dump();
    }
  } else {
    out += j.dump();
  }
}

}  // namespace

std::string JsonUtil::Dump(const nlohmann::json& j, const engine::KeyOrder& order, bool pretty) {
  try {
    std::string out;
    Write(out, j, order, pretty, 0);
    return out;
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
