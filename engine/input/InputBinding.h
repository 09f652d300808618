#pragma once
// One binding of an action map: which control path drives which action. A 2D
// vector composite ("2DVector") is followed directly by its parts "up", "down",
// "left", "right". An override path (from the player's rebinding) replaces the
// stored path without changing it; an empty override unbinds.
#include <optional>
#include <string>

namespace engine {

struct InputBinding {
  std::string name;         // composite or part name; empty for plain bindings
  std::string id;           // stable id, the key of saved overrides
  std::string path;         // "<Keyboard>/w", "2DVector", or empty (reacts to nothing)
  std::string interactions;
  std::string processors;
  std::string groups;       // binding groups of control schemes, ';'-separated
  std::string action;       // the action's name (or id) in the map
  bool isComposite = false;
  bool isPartOfComposite = false;

  std::optional<std::string> overridePath;
  std::optional<std::string> overrideInteractions;
  std::optional<std::string> overrideProcessors;

  const std::string& EffectivePath() const { return overridePath ? *overridePath : path; }
  const std::string& EffectiveInteractions() const {
    return overrideInteractions ? *overrideInteractions : interactions;
  }
  const std::string& EffectiveProcessors() const {
    return overrideProcessors ? *overrideProcessors : processors;
  }
  bool HasOverrides() const { return overridePath || overrideInteractions || overrideProcessors; }

  // Mask matching: each non-empty field of `mask` must match (groups: one of ours;
  // path: the effective path, case-insensitive).
  bool Matches(const InputBinding& mask) const;
};

}  // namespace engine
