/*
 * Resolves named properties in two layers, the material's own values over the shader's defaults,
 * and derives render state from them. Every typed getter goes through Find(), which relies on the
 * shader never being null; the constructor and SetShader() enforce that. Changes raise the stamp.
 */
#include "engine/render/Material.h"

#include <stdexcept>

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
  if (!shader_) throw std::invalid_argument("a material needs a shader");
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName) {
  auto s = Shader::Find(shaderName);
  if (!s) throw std::invalid_argument("unknown shader '" + shaderName + "'");
  return std::make_shared<Material>(std::move(s));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  if (!shader) throw std::invalid_argument("a material needs a shader");
  // Property values stay as they are; only names not set here pick up the new shader's defaults.
  shader_ = std::move(shader);
  ++stamp_;
}

void Material::Set(const std::string& name, MaterialValue v) {
  values_[name] = std::move(v);
  // Counts even when the same value is set again.
  ++stamp_;
}

const MaterialValue* Material::Find(const std::string& name) const {
  // A value set here hides the default whatever its type, so a null texture set on the material is
  // returned as null, not as the shader's texture.
  if (auto it = values_.find(name); it != values_.end()) return &it->second;
  if (auto it = shader_->defaults.find(name); it != shader_->defaults.end()) return &it->second;
  return nullptr;
}

bool Material::HasProperty(const std::string& name) const { return Find(name) != nullptr; }

float Material::GetFloat(const std::string& name, float fallback) const {
  const MaterialValue* v = Find(name);
  if (!v) return fallback;
  if (auto f = std::get_if<float>(v)) return *f;
  if (auto i = std::get_if<int>(v)) return static_cast<float>(*i);
  // A vector or texture under this name yields the caller's fallback, not the shader's default.
  return fallback;
}

int Material::GetInt(const std::string& name, int fallback) const {
  const MaterialValue* v = Find(name);
  if (!v) return fallback;
  if (auto i = std::get_if<int>(v)) return *i;
  // Truncates toward zero: 2.9 reads as 2.
  if (auto f = std::get_if<float>(v)) return static_cast<int>(*f);
  return fallback;
}

glm::vec4 Material::GetVector(const std::string& name, const glm::vec4& fallback) const {
  const MaterialValue* v = Find(name);
  if (auto p = v ? std::get_if<glm::vec4>(v) : nullptr) return *p;
  return fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
  const MaterialValue* v = Find(name);
  if (auto p = v ? std::get_if<std::shared_ptr<Texture>>(v) : nullptr) return *p;
  return nullptr;
}

RenderState Material::EffectiveState() const {
  RenderState s = shader_->State();
  auto readInt = [&](const char* n, auto& field, int lo, int hi) {
    if (!HasProperty(n)) return;
    int v = GetInt(n);
    // Numbers outside the range are ignored and the shader's setting stays, so a "_Cull" of 3
    // changes nothing while 0 to 2 are cast to the field's type.
    if (v >= lo && v <= hi) field = static_cast<std::remove_reference_t<decltype(field)>>(v);
  };
  readInt("_SrcBlend", s.srcBlend, 0, 10);
  readInt("_DstBlend", s.dstBlend, 0, 10);
  readInt("_ZTest", s.zTest, 0, 8);
  readInt("_Cull", s.cull, 0, 2);
  if (HasProperty("_ZWrite")) s.zWrite = GetInt("_ZWrite") != 0;
  return s;
}

}  // namespace engine
