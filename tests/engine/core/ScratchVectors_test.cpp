#include <gtest/gtest.h>

#include "engine/core/ScratchVectors.h"

namespace engine {
namespace {

// A loan hands back an empty vector that keeps the storage of the last one, so a
// list rebuilt every frame stops allocating; a loan taken during another gets its
// own vector.
TEST(ScratchVectors, LoansReuseStorageAndNest) {
  ScratchVectors<int> pool;
  const int* storage = nullptr;
  {
    ScratchVectors<int>::Loan outer(pool);
    for (int i = 0; i < 100; ++i) outer->push_back(i);
    storage = outer->data();
    {
      ScratchVectors<int>::Loan inner(pool);
      EXPECT_TRUE(inner->empty());
      inner->push_back(7);
      EXPECT_NE(inner->data(), outer->data());
      EXPECT_EQ((*outer)[99], 99);
    }
  }
  ScratchVectors<int>::Loan again(pool);
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 100u);
  EXPECT_EQ(again->data(), storage);
}

}  // namespace
}  // namespace engine
