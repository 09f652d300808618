#pragma once
// Writing what an authoring command made.
#include <string>

namespace Varnholt::Strideon::Authoring {

// Writes `text` and a final newline to `path`, whole or not at all: written beside
// it, then renamed over it. Throws engine::Error naming the path when it cannot.
void WriteAuthoredFile(const std::string& path, const std::string& text);

}  // namespace Varnholt::Strideon::Authoring
