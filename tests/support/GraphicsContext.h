#pragma once
// Window and OpenGL tests that get no context: skipped where none can be made (a
// developer's machine without Mesa, say), failed where the run asks for them, as
// `make test` does with STRIDEON_REQUIRE_GL=1, so that such a run cannot pass
// without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace engine::test {

inline bool GraphicsContextRequired() {
  const char* v = std::getenv("STRIDEON_REQUIRE_GL");
  return v && *v && std::strcmp(v, "0") != 0;
}

}  // namespace engine::test

// Ends the current test (or SetUp) for want of a context: a failure when one is
// required, a skip otherwise. Takes a streamed message like GTEST_SKIP.
#define STRIDEON_NO_GRAPHICS_CONTEXT()                                                           \
  return GTEST_MESSAGE_("no graphics context",                                                   \
                        ::engine::test::GraphicsContextRequired() ? ::testing::TestPartResult::kFatalFailure \
                                                                  : ::testing::TestPartResult::kSkip)
