// A window test that gets no OpenGL 3.3 context (Mesa told to offer 2.1) is skipped, and
// fails when the run requires a context, as `make test` does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Outcome {
  int status = -1;
  std::string output;
};

// This test binary, running one window test without a usable context.
Outcome RunWindowTestWithoutContext(const char* require) {
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The leak checker of a sanitizer build would add its own verdict on SDL's failed start.
  std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 MESA_GL_VERSION_OVERRIDE=2.1 STRIDEON_REQUIRE_GL=") +
                    require + " '" + self +
                    "' --gtest_filter=Window.BorderlessFullScreenCoversTheDesktopAndBack 2>&1";
  Outcome o;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return o;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) o.output.append(buf.data(), n);
  o.status = pclose(p);
  return o;
}

TEST(GraphicsContext, AMissingContextSkipsUnlessRequired) {
  Outcome skipped = RunWindowTestWithoutContext("0");
  EXPECT_EQ(skipped.status, 0) << skipped.output;
  EXPECT_NE(skipped.output.find("[  SKIPPED ] 1 test"), std::string::npos) << skipped.output;

  Outcome failed = RunWindowTestWithoutContext("1");
  EXPECT_NE(failed.status, 0) << failed.output;
  EXPECT_NE(failed.output.find("[  FAILED  ] 1 test"), std::string::npos) << failed.output;
  EXPECT_NE(failed.output.find("no OpenGL 3.3 context"), std::string::npos) << failed.output;
}

}  // namespace
