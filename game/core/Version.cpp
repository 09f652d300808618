/*
 * Returns a string literal, which lives for the whole process.
 */
#include "game/core/Version.h"

namespace Varnholt::Strideon {
const char* GameVersion() { return "0.1.0"; }
}  // namespace Varnholt::Strideon
