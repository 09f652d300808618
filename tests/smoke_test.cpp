/*
 * Checks that the linked engine reports exactly version 0.1.0.
 */
#include <gtest/gtest.h>
namespace engine { const char* EngineVersion(); }
TEST(Smoke, EngineLinks) { EXPECT_STREQ(engine::EngineVersion(), "0.1.0"); }
