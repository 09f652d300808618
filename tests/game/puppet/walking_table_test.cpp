// The shipped rig against player-like scripts, each a headless run of the test scene at the
// 0.02 s step: the walk button at rhythms across the range a player presses and with timing
// noise, pushes mid-stride, stepping by the feet, lifting alone, and standing for 300 s.
// tools/walk/frontier.md gives what every searched tuning measured on them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tools/walk/WalkGoals.h"

namespace {

using walk_goals::Goal;

class WalkingTable : public engine::test::EngineFixture, public ::testing::WithParamInterface<Goal> {};

TEST_P(WalkingTable, MeetsItsGoal) {
  const Goal& g = GetParam();
  const walk_trials::Result r = walk_trials::Run(g.script, Varnholt::Strideon::Gameplay::kPlayerTuning);
  std::printf("%s: %.2f m forward, %.2f m travel, %.2f m largest drift, %d terminations\n", g.script.name.c_str(),
              r.forward, r.travel, r.maxDrift, r.terminations);
  EXPECT_TRUE(r.finite);
  EXPECT_TRUE(g.Met(r));
}

std::string TestName(const ::testing::TestParamInfo<Goal>& info) {
  std::string out;
  for (char c : info.param.script.name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

INSTANTIATE_TEST_SUITE_P(WalkButton, WalkingTable, ::testing::ValuesIn(walk_goals::WalkButtonGoals()), TestName);
INSTANTIATE_TEST_SUITE_P(Jitter, WalkingTable, ::testing::ValuesIn(walk_goals::JitterGoals()), TestName);
INSTANTIATE_TEST_SUITE_P(Pushes, WalkingTable, ::testing::ValuesIn(walk_goals::PushGoals()), TestName);
INSTANTIATE_TEST_SUITE_P(LiftOnly, WalkingTable, ::testing::ValuesIn(walk_goals::LiftOnlyGoals()), TestName);
INSTANTIATE_TEST_SUITE_P(Feet, WalkingTable, ::testing::ValuesIn(walk_goals::FeetWalkGoals()), TestName);
INSTANTIATE_TEST_SUITE_P(Standing, WalkingTable, ::testing::Values(walk_goals::StandingGoal()), TestName);
INSTANTIATE_TEST_SUITE_P(Kept, WalkingTable, ::testing::ValuesIn(walk_goals::KeptGoals()), TestName);

}  // namespace
