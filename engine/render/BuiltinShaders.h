#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Shader.h"

namespace engine::builtin_shaders {

// The shaders every renderer knows, made fresh.
std::vector<std::shared_ptr<Shader>> Create();

// GLSL declaring the renderer's sun, ambient and shadow uniforms with
//   float SunVisibility(vec3 worldPos, vec3 normal)  // 1 lit .. 1 - strength shadowed
//   vec3 SunAndAmbient(vec3 worldPos, vec3 normal)   // light reaching the point
// Shader sources take it in with a line `#include "Lighting"`.
const char* LightingGlsl();
// Replaces each `#include "Lighting"` line; throws std::invalid_argument for
// any other include, naming `where`.
std::string ExpandIncludes(const std::string& source, const std::string& where);

}  // namespace engine::builtin_shaders
