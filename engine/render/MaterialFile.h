#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"

namespace engine::materialfile {

// A material as JSON:
//   { "shader": "Standard", "queue": 3000,
//     "properties": { "_Color": [1, 0.5, 0, 1], "_GridOffset": [0, 0.25],
//                     "_FresnelBias": 0.6, "_ZWrite": 0, "_MainTex": "textures/belt.png" } }
// Whole numbers are integer properties, other numbers floats, arrays of 2 to 4
// numbers vectors (padded with zeros), strings textures (asset paths or the
// built-in "white" and "black"). "queue" is optional. Throws engine::Error
// naming `where` for an unknown shader or a bad value.
std::shared_ptr<Material> FromJson(const nlohmann::json& doc, const std::string& where);
// Textures are written by the key the asset cache knows them by.
nlohmann::json ToJson(const Material& material);

}  // namespace engine::materialfile
