#pragma once
// The engine's version string.
namespace engine {
const char* EngineVersion();
}  // namespace engine
