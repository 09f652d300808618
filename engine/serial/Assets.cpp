#include "engine/serial/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::string& RootOverride() {
  static std::string r;
  return r;
}
}  // namespace

std::string Assets::Root() {
  if (!RootOverride().empty()) return RootOverride();
  if (const char* env = std::getenv("STRIDEON_ASSETS"); env && *env) return env;
  return STRIDEON_ASSETS_DIR;
}

void Assets::SetRoot(const std::string& dir) { RootOverride() = dir; }

std::string Assets::Path(const std::string& rel) { return (std::filesystem::path(Root()) / rel).string(); }

bool Assets::Exists(const std::string& rel) { return std::filesystem::exists(Path(rel)); }

std::string Assets::ReadText(const std::string& rel) {
  std::ifstream in(Path(rel), std::ios::binary);
  if (!in) throw Error("cannot read " + Path(rel));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Assets::ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
std::string Assets::TemplatePath(const std::string& name) { return "templates/" + name + ".json"; }

std::vector<std::string> Assets::BuildScenes() {
  std::vector<std::string> out;
  if (!Exists("scenes/build.json")) return out;
  auto j = nlohmann::json::parse(ReadText("scenes/build.json"), nullptr, false);
  if (j.is_discarded() || !j.contains("scenes")) throw Error(Path("scenes/build.json") + ": expected {\"scenes\": [names]}");
  for (auto& s : j["scenes"]) out.push_back(s.get<std::string>());
  return out;
}

}  // namespace engine
