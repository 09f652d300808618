#pragma once
// The readable description a puppet is authored from (assets/puppet/*.skeleton.json):
// segments with their parent, rest pose, collider and joint preset, the joint presets
// with the reason for each tuned value, and the limbs' inverse-kinematics chains.
//
// {
//   "name": "Puppet",
//   "hipsPosition": [0, 1.505, 0], "hipsRotation": [-90, 0, 0],
//   "mass": 1, "solverIterations": { "value": 20, "why": "..." },
//   "jointPresets": { "knee": { "axis": [1, 0, 0], "secondaryAxis": [0, 1, 0],
//       "lowX": -5, "highX": 130, "y": 5, "z": 5,
//       "spring": 3000, "damper": 60, "maxForce": 1000, "why": "..." } },
//   "parts": [ { "name": "LowerLeg_R", "parent": "UpperLeg_R", "position": [0, 0, -0.63],
//       "rotation": [20.44, 0, 0], "joint": "knee",
//       "collider": { "type": "capsule", "center": [0, 0, -0.315], "radius": 0.07,
//                     "height": 0.63, "axis": "z" } } ],
//   "ik": [ { "key": "RightFoot", "bone": "Foot_R", "chainLength": 2,
//             "pole": { "name": "RightKneePole", "parent": "Hips", "position": [0.2, -1, -0.7] } } ]
// }
//
// Positions and rotations (Euler degrees) are local to the parent part; the first part
// is the root segment and has no parent and no joint. Lengths in metres, angles in
// degrees, springs in N m per radian, dampers in N m s per radian.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace Varnholt::Strideon::Authoring {

enum class ShapeKind { Box, Sphere, Capsule };

struct ColliderSpec {
  ShapeKind type = ShapeKind::Box;
  engine::Vec3 center{0.0f};
  engine::Vec3 size{1.0f};  // box: full extents
  float radius = 0.5f;      // sphere, capsule
  float height = 2.0f;      // capsule: total length, end caps included
  int axis = 2;             // capsule: 0 = x, 1 = y, 2 = z
};

struct JointPreset {
  std::string name;
  engine::Vec3 axis{1, 0, 0};
  engine::Vec3 secondaryAxis{0, 1, 0};
  float lowX = -45, highX = 45, y = 45, z = 45;  // angular limits
  float spring = 0, damper = 0;
  float maxForce = 3.402823466e+38f;
  std::string why;
};

struct PartSpec {
  std::string name;
  std::string parent;  // empty for the root segment
  engine::Vec3 position{0.0f};
  engine::Quat rotation{1, 0, 0, 0};
  std::string joint;  // preset name; empty for the root segment
  ColliderSpec collider;
  // How strongly impacts on the part hurt and how strongly the body bleeds where a
  // limb came off it ("damage": { "sensitivity": s, "why": reason }; 1 without one).
  float damageSensitivity = 1.0f;
};

struct PoleSpec {
  std::string name;
  std::string parent;  // a target-pose bone
  engine::Vec3 position{0.0f};
};

struct IKSpec {
  std::string key;   // "RightFoot", ...
  std::string bone;  // the end bone
  int chainLength = 2;
  std::optional<PoleSpec> pole;
};

struct SkeletonDescription {
  std::string name = "Puppet";
  engine::Vec3 hipsPosition{0.0f};
  engine::Quat hipsRotation{1, 0, 0, 0};
  float mass = 1.0f;
  int solverIterations = 10;
  std::vector<JointPreset> jointPresets;
  std::vector<PartSpec> parts;
  std::vector<IKSpec> ik;

  const PartSpec* Part(const std::string& name) const;
  const JointPreset* Preset(const std::string& name) const;

  // Reads and checks a description; any fault throws engine::Error naming `file` and the entry.
  static SkeletonDescription Parse(const nlohmann::json& doc, const std::string& file);
  static SkeletonDescription Load(const std::string& path);
};

}  // namespace Varnholt::Strideon::Authoring
