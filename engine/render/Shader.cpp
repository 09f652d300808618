/*
 * Stores shader sources with their version line and keeps a registry of shaders by name. The
 * registry is filled with the built-in shaders on first use, and Find and Register both lock its
 * mutex.
 */
#include "engine/render/Shader.h"

#include <mutex>

#include "engine/render/BuiltinShaders.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Shader>> shaders;
  Registry() {
    for (auto& s : builtin_shaders::Create()) shaders[s->Name()] = s;
  }
};

Registry& GetRegistry() {
  static Registry r;
  return r;
}

std::string WithVersion(std::string src) {
  size_t first = src.find_first_not_of(" \t\r\n");
  // Only leading whitespace is skipped, so "\n#version 330" is returned unchanged while "void
  // main..." gets the line in front.
  if (first != std::string::npos && src.compare(first, 8, "#version") == 0) return src;
  return "#version 330 core\n" + src;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource, RenderState state, int queue)
    : name_(std::move(name)), vertex_(WithVersion(std::move(vertexSource))),
      fragment_(WithVersion(std::move(fragmentSource))), state_(state), queue_(queue) {}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.shaders.find(name);
  // The caller shares ownership, so a shader already found stays alive when Register later
  // replaces it under that name.
  return it == r.shaders.end() ? nullptr : it->second;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
  if (!shader) return;
  Registry& r = GetRegistry();
  std::lock_guard lock(r.mutex);
  r.shaders[shader->Name()] = std::move(shader);
}

}  // namespace engine
