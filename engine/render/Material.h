#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// A shader plus named property values. Copying gives an independent instance
// that shares the shader and the textures.
class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader);
  // Throws std::invalid_argument for an unknown shader name.
  static std::shared_ptr<Material> Create(const std::string& shaderName);

  std::string name;

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);

  void SetFloat(const std::string& name, float v) { Set(name, v); }
  void SetInt(const std::string& name, int v) { Set(name, v); }
  void SetColor(const std::string& name, const Color& c) { Set(name, glm::vec4(c)); }
  void SetVector(const std::string& name, const glm::vec4& v) { Set(name, v); }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { Set(name, std::move(t)); }

  // The material's value, else the shader's default, else the fallback.
  // Floats and ints read each other.
  float GetFloat(const std::string& name, float fallback = 0) const;
  int GetInt(const std::string& name, int fallback = 0) const;
  glm::vec4 GetVector(const std::string& name, const glm::vec4& fallback = glm::vec4(0)) const;
  Color GetColor(const std::string& name, const Color& fallback = colors::kWhite) const {
    return GetVector(name, fallback);
  }
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  // True when the material or its shader defines the property.
  bool HasProperty(const std::string& name) const;
  const std::map<std::string, MaterialValue>& Properties() const { return values_; }
  // The value in effect (material, then shader default), or null.
  const MaterialValue* Find(const std::string& name) const;

  // Shortcuts for "_Color" and "_MainTex".
  Color GetMainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // The shader's queue unless set here (-1 restores the shader's).
  int RenderQueue() const { return queue_ >= 0 ? queue_ : (shader_ ? shader_->Queue() : render_queue::kGeometry); }
  void SetRenderQueue(int q) { queue_ = q; ++stamp_; }
  bool IsTransparent() const { return RenderQueue() >= render_queue::kTransparent; }

  // The shader's fixed-function state with the integer properties "_SrcBlend",
  // "_DstBlend", "_ZWrite", "_ZTest" and "_Cull" laid over it.
  RenderState EffectiveState() const;

  // Grows with every change; renderers use it to skip rebinding.
  uint64_t Stamp() const { return stamp_; }

 private:
  void Set(const std::string& name, MaterialValue v);

  std::shared_ptr<Shader> shader_;
  std::map<std::string, MaterialValue> values_;
  int queue_ = -1;
  uint64_t stamp_ = 0;
};

}  // namespace engine
