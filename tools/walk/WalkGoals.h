#pragma once
// What the player's puppet must do, as trials with their pass rules:
// - the walk button at every rhythm of 0.2 to 0.5 s pressed and 0.1 to 0.4 s released, and
//   with every press and release moved at random by up to 0.1 s: at least 5 m forward in
//   20 s and no termination;
// - by the feet, a foot lifted and pushed forward, then the other, 0.5 to 1 s per foot:
//   at least 5 m forward with at most one termination; lifting alone steps in place
//   (under 2 m of travel, at most one termination);
// - standing 300 s after one tap: under 0.3 m of drift, no termination;
// - a push of 10 N s on the chest mid-stride, from four sides, while walking: no termination;
// - the walk toward the camera's right after a camera turn, and a full lift clearing the ground.
#include <vector>

#include "tools/walk/WalkTrials.h"

namespace walk_goals {

struct Goal {
  walk_trials::Script script;
  enum class Rule { Walks, FeetWalk, InPlace, Stands, Recovers, FollowsCamera, Lifts } rule;
  // How much the search weighs the goal: one long standing run stands for many minutes of
  // play, where a rhythm is one of sixteen.
  int Weight() const { return rule == Rule::Stands && script.seconds > 60 ? 4 : 1; }
  bool Met(const walk_trials::Result& r) const {
    if (!r.finite) return false;
    switch (rule) {
      case Rule::Walks: return r.terminations == 0 && r.forward >= 5.0f;
      case Rule::FeetWalk: return r.terminations <= 1 && r.forward >= 5.0f;
      case Rule::InPlace: return r.terminations <= 1 && r.travel < 2.0f && r.maxDrift < 2.0f;
      case Rule::Stands: return r.terminations == 0 && r.maxDrift < 0.3f;
      case Rule::Recovers: return r.terminations == 0;
      case Rule::FollowsCamera: return r.terminations <= 1 && r.alongCamera >= 5.0f;
      case Rule::Lifts: return r.terminations == 0 && r.leftFootRise > 0.1f && r.leftOverRight > 0.1f;
    }
    return false;
  }
};

inline std::vector<Goal> WalkButtonGoals() {
  std::vector<Goal> g;
  for (float press : {0.2f, 0.3f, 0.4f, 0.5f})
    for (float release : {0.1f, 0.2f, 0.3f, 0.4f}) g.push_back({walk_trials::WalkRhythm(press, release), Goal::Rule::Walks});
  return g;
}

inline std::vector<Goal> JitterGoals() {
  std::vector<Goal> g;
  const float rhythms[][2] = {{0.3f, 0.2f}, {0.4f, 0.3f}, {0.25f, 0.15f}, {0.45f, 0.35f}};
  unsigned seed = 1;
  for (const auto& r : rhythms) g.push_back({walk_trials::WalkRhythm(r[0], r[1], 0.1f, seed++), Goal::Rule::Walks});
  return g;
}

inline std::vector<Goal> FeetWalkGoals() {
  std::vector<Goal> g;
  for (float period : {0.5f, 0.75f, 1.0f}) g.push_back({walk_trials::FeetSteps(period, true), Goal::Rule::FeetWalk});
  return g;
}

inline std::vector<Goal> LiftOnlyGoals() {
  std::vector<Goal> g;
  for (float period : {0.5f, 1.0f}) g.push_back({walk_trials::FeetSteps(period, false), Goal::Rule::InPlace});
  return g;
}

// What the puppet already did before the search, which the search must keep: 20 s of
// standing within the standing goal's 0.3 m, and 10 N s on the chest while standing, from
// four sides.
inline std::vector<Goal> KeptGoals() {
  return {{walk_trials::Standing(20), Goal::Rule::Stands},
          {walk_trials::PushWhileStanding("forward", {0, 0, 10}), Goal::Rule::Recovers},
          {walk_trials::PushWhileStanding("backward", {0, 0, -10}), Goal::Rule::Recovers},
          {walk_trials::PushWhileStanding("to one side", {10, 0, 0}), Goal::Rule::Recovers},
          {walk_trials::PushWhileStanding("to the other side", {-10, 0, 0}), Goal::Rule::Recovers}};
}

// What a player does with the camera and a single stick: walking on toward the camera's
// right after turning the camera by 135 degrees (the puppet turns, or falls once and the
// reload puts the camera back beside it), and a full lift raising the foot clear of the
// ground, by more than 0.1 m.
inline std::vector<Goal> PlayerGoals() {
  return {{walk_trials::CameraTurnThenWalk(), Goal::Rule::FollowsCamera}, {walk_trials::FullLift(), Goal::Rule::Lifts}};
}

inline Goal StandingGoal() { return {walk_trials::Standing(300), Goal::Rule::Stands}; }

inline std::vector<Goal> PushGoals() {
  return {{walk_trials::PushWhileWalking("forward", {0, 0, 10}), Goal::Rule::Recovers},
          {walk_trials::PushWhileWalking("backward", {0, 0, -10}), Goal::Rule::Recovers},
          {walk_trials::PushWhileWalking("to one side", {10, 0, 0}), Goal::Rule::Recovers},
          {walk_trials::PushWhileWalking("to the other side", {-10, 0, 0}), Goal::Rule::Recovers}};
}

// Held out of the search: rhythms drawn at random across the range, each with the timing
// noise, and pushes at other moments of the stride.
inline std::vector<Goal> ValidationGoals() {
  std::vector<Goal> g;
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> press(0.2f, 0.5f), release(0.1f, 0.4f);
  for (unsigned seed = 101; seed <= 112; ++seed) {
    const float p = press(rng), r = release(rng);
    g.push_back({walk_trials::WalkRhythm(p, r, 0.1f, seed), Goal::Rule::Walks});
  }
  for (float at : {5.4f, 7.25f}) {
    g.push_back({walk_trials::PushWhileWalking("forward", {0, 0, 10}, at), Goal::Rule::Recovers});
    g.push_back({walk_trials::PushWhileWalking("backward", {0, 0, -10}, at), Goal::Rule::Recovers});
    g.push_back({walk_trials::PushWhileWalking("to one side", {10, 0, 0}, at), Goal::Rule::Recovers});
    g.push_back({walk_trials::PushWhileWalking("to the other side", {-10, 0, 0}, at), Goal::Rule::Recovers});
  }
  return g;
}

// A wider held-out set: the four corners of the rhythm range three times each, and 28 more
// random rhythms, all with the timing noise.
inline std::vector<Goal> WideValidationGoals() {
  std::vector<Goal> g;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> press(0.2f, 0.5f), release(0.1f, 0.4f);
  const float corners[][2] = {{0.2f, 0.1f}, {0.5f, 0.4f}, {0.2f, 0.4f}, {0.5f, 0.1f}};
  unsigned seed = 500;
  for (const auto& c : corners)
    for (int k = 0; k < 3; ++k) g.push_back({walk_trials::WalkRhythm(c[0], c[1], 0.1f, seed++), Goal::Rule::Walks});
  for (int k = 0; k < 28; ++k) {
    const float p = press(rng), r = release(rng);
    g.push_back({walk_trials::WalkRhythm(p, r, 0.1f, seed++), Goal::Rule::Walks});
  }
  return g;
}

inline std::vector<Goal> AllGoals(bool withStanding) {
  std::vector<Goal> all;
  for (auto* part : {WalkButtonGoals, JitterGoals, FeetWalkGoals, LiftOnlyGoals, PushGoals, KeptGoals, PlayerGoals})
    for (Goal& g : part()) all.push_back(std::move(g));
  if (withStanding) all.push_back(StandingGoal());
  return all;
}

}  // namespace walk_goals
