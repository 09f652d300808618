#include <gtest/gtest.h>

#include "tests/support/UserFolders.h"

int main(int argc, char** argv) {
  engine::test::RedirectUserFolders();  // before anything can read the environment
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
