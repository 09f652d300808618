#pragma once
// Text a user typed or a file held, fit for a one-line error: in single quotes, cut to
// its start when long ("..." marks the cut), control bytes written as \xNN.
#include <cstddef>
#include <string>

namespace strideon::app {

std::string Quote(const std::string& text, std::size_t keep = 40);

}  // namespace strideon::app
