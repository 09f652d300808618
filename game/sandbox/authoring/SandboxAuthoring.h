#pragma once
// The sandbox's scenes as file text, and the input script that drags its 5 kg crate.
//   Sandbox          floor, ramp, crates of 0.2 to 20 kg, balls, a seesaw and a puppet
//                    without locomotion (physics runs from the start), the drag tool over
//                    the default and puppet layers, the screenshot key
//   SandboxThrow     the puppet test scene plus the cube thrower
//   SandboxRollback  16 bodies tumbling down a ramp under the rollback experiment (3 steps),
//                    the drag tool, a free-flying test camera
//   SandboxFreeMove  a box under the free-move controller, followed by the test camera
#include <string>

namespace Varnholt::Strideon::Authoring {

std::string AuthorSandboxScene(const std::string& descriptionPath);
std::string AuthorSandboxThrowScene(const std::string& descriptionPath);
std::string AuthorSandboxRollbackScene();
std::string AuthorSandboxFreeMoveScene();
// The script: press on the 5 kg crate at 0.5 s, 300 px right over 1.5 s, release.
std::string AuthorSandboxDragScript();
// The material files the scenes use: (path under the assets folder, text).
std::string CrateMaterialText();
std::string BallMaterialText();

}  // namespace Varnholt::Strideon::Authoring
