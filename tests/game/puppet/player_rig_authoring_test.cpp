// The player's rig tuning the puppet it steers: drives by part, spin limits, solver
// iterations that survive the parts waking, friction; a part it has no drive for.
#include <string>

#include "game/puppet/PlayerRigAuthoring.h"
#include "tests/game/puppet/PuppetWorld.h"

namespace puppet_test {
namespace {

using Varnholt::Strideon::Gameplay::ApplyLocomotionTuning;
using Varnholt::Strideon::Gameplay::kFootMaxAngularVelocity;
using Varnholt::Strideon::Gameplay::kFriction;
using Varnholt::Strideon::Gameplay::kLocomotionDrives;
using Varnholt::Strideon::Gameplay::kMaxAngularVelocity;
using Varnholt::Strideon::Gameplay::kSolverIterations;
using Varnholt::Strideon::Physics::BodyPart;

class PlayerRigTuning : public PuppetWorld {};

TEST_F(PlayerRigTuning, EveryPartGetsItsDriveSpinLimitIterationsAndTheSolesTheirFriction) {
  auto* floor = AddFloor();
  auto* character = SpawnPuppet();
  ApplyLocomotionTuning(*character, floor);
  int jointed = 0;
  for (auto& ref : character->BodyParts->BodyParts) {
    BodyPart* part = ref.Get();
    SCOPED_TRACE(part->Name);
    const bool foot = part->Name.rfind("Foot", 0) == 0;
    EXPECT_FLOAT_EQ(part->Body->MaxAngularVelocity(), foot ? kFootMaxAngularVelocity : kMaxAngularVelocity);
    EXPECT_EQ(part->Body->SolverIterations(), kSolverIterations);
    EXPECT_EQ(part->SolverIterations, kSolverIterations);
    if (auto* joint = part->GetComponent<engine::ConfigurableJoint>()) {
      ++jointed;
      float spring = -1, damper = -1;
      for (const auto& d : kLocomotionDrives)
        if (part->Name.rfind(d.part, 0) == 0) spring = d.spring, damper = d.damper;
      EXPECT_FLOAT_EQ(joint->SlerpDrive().PositionSpring, spring);
      EXPECT_FLOAT_EQ(joint->SlerpDrive().PositionDamper, damper);
    }
    if (foot) {
      for (auto& c : part->Colliders) EXPECT_FLOAT_EQ(c->Friction(), kFriction);
    }
  }
  EXPECT_EQ(jointed, 15);  // every part but the hips
  EXPECT_FLOAT_EQ(floor->GetComponent<engine::BoxCollider>()->Friction(), kFriction);
}

TEST_F(PlayerRigTuning, AJointedPartWithoutADriveIsNamed) {
  auto* character = SpawnPuppet();
  character->BodyParts->GetBodyPart("Head")->Name = "Tail";
  try {
    ApplyLocomotionTuning(*character, nullptr);
    FAIL() << "no error";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("'Tail'"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace puppet_test
