// Search command for the player's rig tuning: runs candidate tunings of the test scene's
// puppet against a wide set of player-like scripts and prints, per candidate, its score (the
// goals it meets, weighted), the goals met and every script's figures, one line each.
//
//   build/tune_walk [--candidates N] [--seed S] [--scale F] [--base "NUMBERS"] [--quick] [--validate]
//                   [--validate-wide] [--standing] [--only TEXT] [--trace SECONDS]
//
// Candidate 0 is the base (the shipped tuning unless --base gives the numbers a line of
// output printed after "tuning"); the others multiply each drive, spin limit and the
// friction and the leg guides' scale by exp(F x a normal draw), the two angular drags by
// three such factors, and move the leg guides by up to F x 0.1 m.
// --quick leaves out the 300 s standing trial; --validate runs the held-out scripts instead
// (random rhythms with timing noise, pushes at other moments); --validate-wide a wider
// held-out set (the corners of the rhythm range and more random rhythms, with noise);
// --standing only the standing; --only keeps the scripts whose name holds TEXT; --trace
// prints the centre of mass every SECONDS of each trial. tools/tune_walk.sh runs several of
// these in parallel; tools/walk/frontier.md keeps what they measured.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "tools/walk/WalkGoals.h"
#include "tools/walk/WalkTrials.h"

namespace {

using Varnholt::Strideon::Gameplay::kLocomotionDriveCount;
using Varnholt::Strideon::Gameplay::LocomotionTuning;

std::string Numbers(const LocomotionTuning& t) {
  std::ostringstream o;
  o.precision(9);  // enough that --base gives back the very same floats
  for (const auto& d : t.drives) o << d.spring << ' ' << d.damper << ' ';
  o << t.maxAngularVelocity << ' ' << t.footMaxAngularVelocity << ' ' << t.solverIterations << ' ' << t.friction << ' '
    << t.legGuideX << ' ' << t.legGuideY << ' ' << t.legGuideZ << ' ' << t.angularDrag << ' ' << t.footAngularDrag << ' '
    << t.legGuideScale;
  return o.str();
}

bool ParseNumbers(const std::string& text, LocomotionTuning& t) {
  std::istringstream in(text);
  for (auto& d : t.drives)
    if (!(in >> d.spring >> d.damper)) return false;
  if (!(in >> t.maxAngularVelocity >> t.footMaxAngularVelocity >> t.solverIterations >> t.friction >> t.legGuideX >>
        t.legGuideY >> t.legGuideZ))
    return false;
  // The drags came later: lines without them keep the shipped ones.
  float drag, footDrag;
  if (in >> drag >> footDrag) t.angularDrag = drag, t.footAngularDrag = footDrag;
  // So did the guides' scale.
  float guideScale;
  if (in >> guideScale) t.legGuideScale = guideScale;
  return true;
}

LocomotionTuning Perturb(const LocomotionTuning& base, float scale, std::mt19937& rng) {
  std::normal_distribution<float> n(0.0f, 1.0f);
  auto factor = [&] { return std::exp(scale * n(rng)); };
  LocomotionTuning t = base;
  for (auto& d : t.drives) {
    d.spring *= factor();
    d.damper *= factor();
  }
  t.maxAngularVelocity *= factor();
  t.footMaxAngularVelocity *= factor();
  // The drags span decades: their steps are three times as wide.
  t.angularDrag = std::clamp(t.angularDrag * factor() * factor() * factor(), 0.01f, 50.0f);
  t.footAngularDrag = std::clamp(t.footAngularDrag * factor() * factor() * factor(), 0.01f, 1000.0f);
  t.friction = std::min(1.2f, t.friction * factor());
  t.legGuideX = std::clamp(t.legGuideX + 0.1f * scale * n(rng), 0.1f, 0.4f);
  t.legGuideY = std::clamp(t.legGuideY + 0.1f * scale * n(rng), -0.2f, 0.2f);
  t.legGuideZ = std::clamp(t.legGuideZ + 0.1f * scale * n(rng), -1.0f, 0.1f);
  t.legGuideScale = std::clamp(t.legGuideScale * factor(), 0.5f, 1.6f);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  int candidates = 20;
  unsigned seed = 1;
  float scale = 0.3f;
  bool quick = false;
  bool validate = false;
  bool wide = false;
  bool standingOnly = false;
  std::string only;
  float trace = 0;
  LocomotionTuning base;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--candidates" && i + 1 < argc) {
      candidates = std::atoi(argv[++i]);
    } else if (a == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--scale" && i + 1 < argc) {
      scale = std::strtof(argv[++i], nullptr);
    } else if (a == "--base" && i + 1 < argc) {
      if (!ParseNumbers(argv[++i], base)) {
        std::fprintf(stderr, "tune_walk: --base needs the numbers a line prints after \"tuning\" (at least the first %d)\n",
                     2 * kLocomotionDriveCount + 7);
        return 2;
      }
    } else if (a == "--quick") {
      quick = true;
    } else if (a == "--validate") {
      validate = true;
    } else if (a == "--validate-wide") {
      wide = true;
    } else if (a == "--standing") {
      standingOnly = true;
    } else if (a == "--trace" && i + 1 < argc) {
      trace = std::strtof(argv[++i], nullptr);
    } else if (a == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: tune_walk [--candidates N] [--seed S] [--scale F] [--base \"NUMBERS\"] [--quick] [--validate] [--validate-wide] [--standing] [--only TEXT] [--trace SECONDS]\n");
      return a == "--help" || a == "-h" ? 0 : 2;
    }
  }

  // Its own preferences file, never the player's.
  const std::filesystem::path prefs =
      std::filesystem::temp_directory_path() / ("tune_walk-" + std::to_string(::getpid()) + ".json");
  engine::Preferences::SetPath(prefs.string());
  engine::Engine::Get().SetHeadless(true);
  engine::Time::SetManualRealtime(true);
  engine::Log::SetEchoToStderr(false);

  const std::vector<walk_goals::Goal> chosen = wide           ? walk_goals::WideValidationGoals()
                                               : validate     ? walk_goals::ValidationGoals()
                                              : standingOnly ? std::vector<walk_goals::Goal>{walk_goals::StandingGoal()}
                                                             : walk_goals::AllGoals(!quick);
  std::vector<walk_goals::Goal> goals;
  for (const walk_goals::Goal& g : chosen)
    if (only.empty() || g.script.name.find(only) != std::string::npos) goals.push_back(g);
  std::mt19937 rng(seed);
  for (int c = 0; c < candidates; ++c) {
    const LocomotionTuning t = c == 0 ? base : Perturb(base, scale, rng);
    int met = 0, score = 0;
    std::string figures;
    for (const walk_goals::Goal& g : goals) {
      float nextTrace = 0;
      const walk_trials::Result r = walk_trials::Run(g.script, t, [&](float time, engine::Vec3 c) {
        if (trace <= 0 || time + 1e-4f < nextTrace) return;
        std::printf("trace %s %.2f s: %.3f %.3f %.3f\n", g.script.name.c_str(), time, c.x, c.y, c.z);
        nextTrace += trace;
      });
      const bool ok = g.Met(r);
      met += ok;
      score += ok ? g.Weight() : 0;
      // Standing the whole run without a fall is worth half, whatever the drift.
      if (!ok && g.rule == walk_goals::Goal::Rule::Stands && r.finite && r.terminations == 0) score += g.Weight() / 2;
      char buf[300];
      char first[32] = "";
      char extra[64] = "";
      if (r.firstTermination >= 0) std::snprintf(first, sizeof first, " (first at %.1f s)", r.firstTermination);
      if (g.rule == walk_goals::Goal::Rule::FollowsCamera)
        std::snprintf(extra, sizeof extra, ", %.2f m along the camera", r.alongCamera);
      if (g.rule == walk_goals::Goal::Rule::Lifts)
        std::snprintf(extra, sizeof extra, ", foot up %.3f m, %.3f m over the other", r.leftFootRise, r.leftOverRight);
      std::snprintf(buf, sizeof buf, "%s%s: %.2f m fwd, %.2f m drift, %d term%s%s%s", figures.empty() ? "" : "; ",
                    g.script.name.c_str(), r.forward, r.maxDrift, r.terminations, first, extra, ok ? "" : " (missed)");
      figures += buf;
    }
    std::printf("score %d met %d/%zu seed %u candidate %d | tuning %s | %s\n", score, met, goals.size(), seed, c,
                Numbers(t).c_str(), figures.c_str());
    std::fflush(stdout);
  }
  std::filesystem::remove(prefs);
  return 0;
}
