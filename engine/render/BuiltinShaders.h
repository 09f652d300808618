#pragma once
#include <memory>
#include <vector>

#include "engine/render/Shader.h"

namespace engine::builtin_shaders {

// The shaders every renderer knows, made fresh.
std::vector<std::shared_ptr<Shader>> Create();

}  // namespace engine::builtin_shaders
