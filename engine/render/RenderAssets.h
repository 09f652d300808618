#pragma once
#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

// Meshes, materials and textures by key, loaded once and shared. Keys are:
//   meshes:    a built-in shape ("Cube", "Sphere", "Capsule", "Cylinder",
//              "Plane", "Quad") or a mesh file under the assets folder
//              ("meshes/rock.obj")
//   materials: "Default" (the white Standard material) or a material file
//              ("materials/ground.json")
//   textures:  "white", "black" or an image file ("textures/belt.png")
//   shaders:   a registered shader ("Standard", ...) or a shader file
//              ("shaders/belt.shader", see ShaderFile), registered under its key
// Objects made by code get a key of the form "runtime:<n>" when KeyOf is first
// asked for one, so that copies of objects that hold them (written and read
// back as text) find the same object while it lives.
// A key that cannot be loaded throws engine::Error naming it.
class RenderAssets {
 public:
  static std::shared_ptr<Mesh> GetMesh(const std::string& key);
  static std::shared_ptr<Material> GetMaterial(const std::string& key);
  static std::shared_ptr<Texture> GetTexture(const std::string& key);
  static std::shared_ptr<Shader> GetShader(const std::string& key);

  static std::string KeyOf(const std::shared_ptr<Mesh>& mesh);
  static std::string KeyOf(const std::shared_ptr<Material>& material);
  static std::string KeyOf(const std::shared_ptr<Texture>& texture);

  // Drops every cached file asset (tests, or after the assets folder changed).
  static void Clear();
};

}  // namespace engine
