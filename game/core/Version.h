#pragma once
// The game's version string, as the application reports it.
namespace Varnholt::Strideon {
const char* GameVersion();
}  // namespace Varnholt::Strideon
