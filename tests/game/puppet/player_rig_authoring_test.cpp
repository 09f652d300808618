// The player's rig tuning the puppet it steers: drives by part, spin limits, angular drags, solver
// iterations that survive the parts waking, friction; a part it has no drive for.
#include <string>

#include "game/puppet/PlayerRigAuthoring.h"
#include "tests/game/puppet/PuppetWorld.h"

namespace puppet_test {
namespace {

using Varnholt::Strideon::Gameplay::ApplyLocomotionTuning;
using Varnholt::Strideon::Gameplay::LocomotionTuning;
using Varnholt::Strideon::Physics::BodyPart;

class PlayerRigTuning : public PuppetWorld {};

TEST_F(PlayerRigTuning, EveryPartGetsItsDriveSpinLimitDragIterationsAndTheSolesTheirFriction) {
  auto* floor = AddFloor();
  auto* character = SpawnPuppet();
  // A tuning unlike the shipped one, so that every value is seen to come from it.
  LocomotionTuning t;
  for (int i = 0; i < Varnholt::Strideon::Gameplay::kLocomotionDriveCount; ++i) {
    t.drives[i].spring = 100.0f + 10.0f * i;
    t.drives[i].damper = 5.0f + i;
  }
  t.maxAngularVelocity = 9.5f;
  t.footMaxAngularVelocity = 2.5f;
  t.angularDrag = 0.7f;
  t.footAngularDrag = 40.0f;
  t.solverIterations = 33;
  t.friction = 0.55f;
  ApplyLocomotionTuning(*character, floor, t);
  int jointed = 0;
  for (auto& ref : character->BodyParts->BodyParts) {
    BodyPart* part = ref.Get();
    SCOPED_TRACE(part->Name);
    const bool foot = part->Name.rfind("Foot", 0) == 0;
    EXPECT_FLOAT_EQ(part->Body->MaxAngularVelocity(), foot ? t.footMaxAngularVelocity : t.maxAngularVelocity);
    EXPECT_FLOAT_EQ(part->Body->AngularDrag(), foot ? t.footAngularDrag : t.angularDrag);
    EXPECT_EQ(part->Body->SolverIterations(), t.solverIterations);
    EXPECT_EQ(part->SolverIterations, t.solverIterations);
    if (auto* joint = part->GetComponent<engine::ConfigurableJoint>()) {
      ++jointed;
      float spring = -1, damper = -1;
      for (const auto& d : t.drives)
        if (part->Name.rfind(d.part, 0) == 0) spring = d.spring, damper = d.damper;
      EXPECT_FLOAT_EQ(joint->SlerpDrive().PositionSpring, spring);
      EXPECT_FLOAT_EQ(joint->SlerpDrive().PositionDamper, damper);
    }
    if (foot) {
      for (auto& c : part->Colliders) EXPECT_FLOAT_EQ(c->Friction(), t.friction);
    }
  }
  EXPECT_EQ(jointed, 15);  // every part but the hips
  EXPECT_FLOAT_EQ(floor->GetComponent<engine::BoxCollider>()->Friction(), t.friction);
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
