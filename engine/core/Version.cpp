/*
 * Returns the version as a string literal, valid for the program's life.
 */
#include "engine/core/Version.h"

namespace engine {
const char* EngineVersion() { return "0.1.0"; }
}  // namespace engine
