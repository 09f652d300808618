#pragma once
// Writing what an authoring command made.
#include <string>

namespace Varnholt::Strideon::Authoring {

// Writes `text` and a final newline to `path`, whole or not at all: written beside
// it, then renamed over it. Throws engine::Error naming the path when it cannot.
void WriteAuthoredFile(const std::string& path, const std::string& text);
// The same for bytes written exactly as given (pictures, text that ends itself).
void WriteAuthoredBytes(const std::string& path, const std::string& bytes);

}  // namespace Varnholt::Strideon::Authoring
