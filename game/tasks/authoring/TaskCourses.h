#pragma once
// One function per task of the game's list: each adds its task kind to `root` (the
// template's root object, at the world origin where the puppet starts facing +z), builds
// its course under it and returns the task. Each lives in courses/<its name>.cpp.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}

namespace Varnholt::Strideon::Authoring::Courses {

using Resources::Tasks::Task;

Task* Background(engine::Scene* scene, engine::GameObject& root);
Task* FirstSteps(engine::Scene* scene, engine::GameObject& root);
Task* StayInLane(engine::Scene* scene, engine::GameObject& root);
Task* BumperRun(engine::Scene* scene, engine::GameObject& root);
Task* ThreeFlags(engine::Scene* scene, engine::GameObject& root);
Task* FinishPad(engine::Scene* scene, engine::GameObject& root);
Task* LowGravity(engine::Scene* scene, engine::GameObject& root);
Task* UpTheRamp(engine::Scene* scene, engine::GameObject& root);
Task* RoundThePit(engine::Scene* scene, engine::GameObject& root);
Task* MovingParts(engine::Scene* scene, engine::GameObject& root);
Task* SpiralRibbon(engine::Scene* scene, engine::GameObject& root);

}  // namespace Varnholt::Strideon::Authoring::Courses
