/*
 * Converts materials to and from JSON. Reading resolves the shader first, since a material cannot
 * exist without one, then applies the queue and each property by its JSON type. Writing walks only
 * the values set on the material itself, so shader defaults are not stored.
 */
#include "engine/render/MaterialFile.h"

#include "engine/core/Log.h"
#include "engine/render/RenderAssets.h"

namespace engine::materialfile {

std::shared_ptr<Material> FromJson(const nlohmann::json& doc, const std::string& where) {
  // The order of tests matters: reading a missing key from a constant JSON object is undefined, so
  // presence is checked first.
  if (!doc.is_object() || !doc.contains("shader") || !doc["shader"].is_string())
    throw Error(where + ": expected {\"shader\": name, ...}");
  const std::string shaderName = doc["shader"].get<std::string>();
  std::shared_ptr<Shader> shader;
  try {
    shader = RenderAssets::GetShader(shaderName);
  } catch (const Error& e) {
    // Rethrown so that the message names the document as well as the shader.
    throw Error(where + ": unknown shader '" + shaderName + "': " + e.what());
  }
  auto m = std::make_shared<Material>(shader);
  if (auto q = doc.find("queue"); q != doc.end()) {
    if (!q->is_number_integer()) throw Error(where + ": 'queue' must be a whole number");
    m->SetRenderQueue(q->get<int>());
  }
  if (auto props = doc.find("properties"); props != doc.end()) {
    if (!props->is_object()) throw Error(where + ": 'properties' must be an object");
    for (const auto& [name, v] : props->items()) {
      const std::string at = where + " property '" + name + "'";
      // Must come before is_number(), which is also true for integers; 1 becomes an int property
      // and 1.0 a float.
      if (v.is_number_integer()) {
        m->SetInt(name, v.get<int>());
      } else if (v.is_number()) {
        m->SetFloat(name, v.get<float>());
      } else if (v.is_array()) {
        if (v.size() < 2 || v.size() > 4) throw Error(at + ": a vector has 2 to 4 numbers");
        // Starting from zero supplies the missing components: [0, 0.25] becomes (0, 0.25, 0, 0).
        glm::vec4 x(0);
        for (size_t i = 0; i < v.size(); ++i) {
          if (!v[i].is_number()) throw Error(at + ": expected numbers");
          x[static_cast<int>(i)] = v[i].get<float>();
        }
        m->SetVector(name, x);
      } else if (v.is_string()) {
        m->SetTexture(name, RenderAssets::GetTexture(v.get<std::string>()));
      } else {
        throw Error(at + ": expected a number, an array of numbers or a texture name");
      }
    }
  }
  return m;
}

nlohmann::json ToJson(const Material& material) {
  nlohmann::json doc;
  doc["shader"] = material.GetShader()->Name();
  // A queue equal to the shader's is left out, so on reading the material follows the shader
  // again.
  if (material.RenderQueue() != material.GetShader()->Queue()) doc["queue"] = material.RenderQueue();
  // An explicit object, so that a material with no properties writes {} and not null, which
  // FromJson would reject.
  nlohmann::json props = nlohmann::json::object();
  for (const auto& [name, v] : material.Properties()) {
    if (auto f = std::get_if<float>(&v)) props[name] = *f;
    else if (auto i = std::get_if<int>(&v)) props[name] = *i;
    else if (auto x = std::get_if<glm::vec4>(&v)) props[name] = {x->x, x->y, x->z, x->w};
    else if (auto t = std::get_if<std::shared_ptr<Texture>>(&v); t && *t) props[name] = RenderAssets::KeyOf(*t);
  }
  doc["properties"] = props;
  return doc;
}

}  // namespace engine::materialfile
