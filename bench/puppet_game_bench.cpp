// The puppet as the PuppetTest scene runs it, against the same bodies on Bullet's
// stock joints, and the scripted headless run.
//
// PuppetGameStep: the PuppetTest scene walking to the committed walk-button rhythm,
// one frame of 0.02 s per iteration, which is one physics step with everything
// around it (input, locomotion, pose control with its IK solves, the world step,
// contact events, the frame's updates and the null renderer). The counter
// allocations_per_step counts heap allocations (operator new and Bullet's
// allocator) per step once the walk is under way: none.
//
// PuppetBareStockStep: the same 16 bodies (shapes, masses, inertia, friction) and
// floor, taken from that scene mid-walk, joined at the same anchors by Bullet's
// stock 6-DoF spring joints holding the pose they were built in, in a bare Bullet
// world at its default 10 iterations. No game code runs. Stock springs cannot hold
// the puppet up: it settles lying on the floor, every body touching it (16 contact
// manifolds against the walking puppet's few), which makes this figure higher than a
// standing puppet's would be.
//
// HeadlessRun: the headless run of PuppetTest with the walk-button rhythm for 60 s
// of simulated time, as `strideon --headless --scene PuppetTest --seconds 60
// --input ...` runs it (scene load included); realtime_factor is simulated seconds
// per wall-clock second.
//
// Joint solvers on this puppet (PuppetTest, today's tuning; measured on a shared,
// busy machine, so costs are rough; "hard" is the sweeps of the joints' point, lock
// and limit rows, which our drive solver runs at twice the joint's count):
//
//   solver, iterations (hard)   step us  walk-button  slow rhythm  fast rhythm  stand 60 s  joint gap standing
//                                        m / falls    m / falls    m / falls    drift m     mean / max mm
//   sequential impulse 47 (94)    154    14.8 / 0     20.1 / 0      0.0 / 7     0.87        0.06 / 4.5   (today)
//   sequential impulse 10 (20)     71     0.0 / 9      0.0 / 9      0.0 / 10    falls       0.28 / 18
//   sequential impulse 20 (40)     92     0.4 / 9      0.0 / 9      0.3 / 9     falls       0.27 / 11
//   sequential impulse 30 (60)    124     0.0 / 7      1.1 / 7      0.0 / 8     2.19
//   sequential impulse 70 (140)   203    26.7 / 0      0.2 / 6     -1.1 / 6     0.90        0.05 / 5.0
//   sequential impulse 47 (47)    113     0.0 / 7     28.7 / 0     -0.1 / 7     0.69        2.25 / 20
//   sequential impulse 24 (24)     82     0.0 / 5      0.5 / 7      0.2 / 9     falls
//   btNNCGConstraintSolver 10-47   --    the bodies turn non-finite within seconds (with our drive rows)
//   btMLCPSolver + Dantzig        242     0.1 / 3      0.6 / 5     -0.4 / 1     falls       0.12 / 8
//   btMLCPSolver + Lemke         >1000   (stopped)
//   btMLCPSolver + projected GS    --    the driven chain of the joint tests comes apart
//
// (Runs of 20 s; walk-button is the committed rhythm, 0.3 s pressed and 0.2 s released;
// slow 0.45 / 0.25 s; fast 0.22 / 0.13 s; stand is one tap, then 60 s. Bullet's MLCP
// solver leaves a row's CFM out of its matrix, so the drives' compliance was added to
// its diagonal for the Dantzig row; with it the joints of the chain test close exactly.)
//
// A block solve of each joint's hard rows (PuppetBlockSolveStep; all of a joint's point,
// lock and limit rows solved together each sweep from their 3x3 to 6x6 effective-mass
// matrix, made once a step, each impulse then clamped to its limits; drive rows row by
// row at 47), against the shipped row-by-row 47 (94), on tools/tune_walk's goal set
// without the 300 s standing (34 goals: 16 rhythms, 4 jittered, 5 by-the-feet and
// lifting, 8 pushes, 20 s standing), its held-out set (--validate, 20) and 300 s standing:
//
//   hard rows             step us  ratio  goals  held-out  walk m (16 rhythms)  stand 20 s  stand 300 s
//   row by row, 94 sweeps   184    2.24   31/34   20/20     6.3 - 28.0            0.27        1.17
//   block, 47 sweeps        164    2.0    30/34             7.0 - 29.6            0.29        (lift alone 1 s: 5 falls)
//   block, 40 sweeps        134    1.63   31/34   20/20     --                    0.28        1.30
//   block, 35 sweeps         --     --    30/34                                   0.30
//   block, 30 sweeps        126    1.70   30/34             7.9 - 31.3            0.33
//   block, 25 sweeps         --     --    30/34                                   0.36
//   block, 20 sweeps        120    1.57   30/34             6.9 - 30.1            0.41
//   drive rows at 20 too    ~95           the puppet falls in every rhythm (3 to 7 falls)
// (medians of 3 at a load of 20-30; HeadlessRun 536 -> 415 ms at 40, 112x -> 145x.)
// A block holds the stiff chain with fewer sweeps: at 30 it walks every rhythm farther
// than today's solver at 70% of the cost, where row by row at that cost (30 (60)) falls
// in every script; the limit is the drive rows, whose 47 sweeps the puppet needs to
// stand and walk. On a swung hanging chain of eight links (SimJoint_test) the blocks
// leave wider joint gaps than row by row at twice the sweeps (6.1 / 6.4 mm against
// 2.7 / 1.6 mm at 6 / 10): a joint's own rows couple less than neighbouring joints do
// along a chain, which a per-joint block does not reach. Not kept: the differences between 40 and 47 block sweeps (a lifting
// script falling or not) show how far any solver change moves this tuning's results,
// so a switch would come with a retune; no setting reaches the 1.3 ratio, which needs
// the drive rows cheaper too. A reduced-coordinate btMultiBody was not built: our
// joints break and sever limbs at run time, which would mean splitting a multibody.
// The walking figures move far with any change of solver or count because the tuning
// was found at 47 (94), so they compare poorly; the joint gaps are the fairer measure.
// Nothing cheaper holds the joints as well, and the exact solve costs more: the
// sequential impulse solver at 47 (94) stays.
//
// Where a PuppetGameStep goes (perf on this machine): about 62% in the solver's sweeps
// (some 6,350 joint-row solves a step: 15 joints of about 6 rows, the drive rows at 47
// sweeps and the point, lock and limit rows at 94, and a few contact and friction rows
// at 47), 7% in the solver's set-up, 4% in collision detection, the rest in game code and
// the frame (pose control with its IK 3%, locomotion 2%, null renderer and canvases 3%).
// A row solve is a chain of dependent float operations through the two bodies'
// velocities, about 14 ns here. The drive solver's own sweep (the same arithmetic, so the
// same results to the bit) takes about 8% off the step. Measured and not kept:
//   rows ordered so that neighbours share no body (2 to 4 chains interleaved)   within 5%,
//     and a new order changes the results;
//   Bullet's early exit below a residual (largest squared impulse change): mean sweeps
//     94 -> 93.2 at 1e-10, 89.8 at 1e-8, 79.4 at 1e-6, the step 4% cheaper at 1e-6: the
//     stiff chain converges too slowly for the exit to pay, and it changes the results;
//   row steps on whole 16-byte vectors                                          slower;
//   the bodies' velocities held in registers through a joint's rows            slower.
// The frontier: the ratio goal of 1.3 needs PuppetGameStep at about 97 us against the
// stock puppet's 75, so the sweeps at about 40 us, i.e. about 20 (40) sweeps, where the
// table above has the puppet falling in every script with today's tuning. HeadlessRun
// is this step frame after frame (the scene load is about 2% of it), so its 200x real
// time (100 us a frame) lies behind the same frontier.
//
// Later, the frame around the step: the runtime passes over the fixed, per-frame and late
// hooks a component's type leaves empty (it walked and called every component of the
// scene two to three times a frame), and the fill lights are gathered into a fixed list
// and the frame's list of them keeps its storage (three allocations a step that had come
// back with the fill light). CPU medians of 3, on a machine at a load of 45 to 70:
//   PuppetGameStep   156 -> 147 us, allocations per step 3 -> 0
//   PuppetBareStockStep  72.9 -> 72.6 us; ratio 2.14 -> 2.02
//   HeadlessRun      512 -> 464 ms for 60 s (117x -> 129x real time)
// Where a 120 s headless run of PuppetTest goes now (perf, whole process): the physics
// world's step 74% (the solver's sweeps 53%, its set-up 7.6%, collision detection 4.6%),
// the render system over the null renderer 5.6% (the scene's draw list 4%, the canvases
// 2.6%), the pose control with its IK 3.1%, the locomotion 2.2%, and the process's start
// (the dynamic linker relocating the libraries) 4.6%. With no game code at all the world's
// step alone would give about 175x; 200x stays behind the solver frontier above.
//
// Later still, the same walking goal set (34 goals; cost as PuppetGameStep at the time,
// medians of 3 at a load of 20-45):
//   joint rows                                  step us  goals  walk m (16 rhythms)  stand 20 s  falls
//   row by row, 47 (94), kept                     130     31/34   6.3 - 28.0            0.27        0
//   every row of a joint in one block, 30         114     18/34   2.0 - 26.8            1.41       16
//   every row of a joint in one block, 47         150     26/34   1.9 - 27.3            0.31        2
//   every row of a joint in one block, 60         168     30/34   6.4 - 26.4            0.27        0
//   hard rows in blocks (held at their limits), 20 / 30 / 40:  106 / 113 / 119 us,
//     30 / 30 / 31 goals, standing 20 s 0.41 / 0.33 / 0.28 m
//   each joint's rows swept twice in a row, 24 (48)            0 us saved, 9/34, 34 falls
//   each joint's rows swept three times in a row, 16 (48)                  0/34, 79 falls
//   contacts and friction at 20 sweeps (joints as kept)        no time saved, 29/34, 1 fall
//   contacts and friction at 10 sweeps                         no time saved, 16/34, 21 falls
//   split impulse off                                          the same results to 2 decimals
//   contact processing threshold 0 (no speculative contacts)   no time saved, 31/34
// (A block with the drives, measured first, stopped after one sweep: its blocks reported no
// impulse change, so Bullet's early exit ended the solve; mended before these figures.)
// A whole joint in one block solves the drive rows more exactly each sweep than the row by
// row solve does in two, and the tuning, found at 47 (94), leans on how far the drives get:
// at equal cost the blocks walk worse, at equal walking they cost more. A joint's own
// coupling is not what the chain lacks; the coupling along it is.
// What did pay: the sweep takes the joint rows by depth (a row one deeper than the
// deepest earlier row on either of its bodies), so that rows taken one after another
// mostly share no body and the processor overlaps the dependent float chains of two or
// three limbs instead of waiting on each row; each body's rows keep their order, so every
// result is the same to the bit. Alternating builds without and with it, medians of 3, at a
// load of 33-43, with the friction anchors in:
//   PuppetGameStep        148 -> 128 us CPU, allocations per step 0
//   PuppetBareStockStep   73 us either way; ratio 2.03 -> 1.76
//   HeadlessRun           468 -> 420 ms for 60 s (128x -> 143x real time)
//   PhysicsPuppetStep     /1 54.6 -> 51.0 us, /64 60.7 -> 59.6 us per puppet (1.11x -> 1.17x)
// Measured on the way and not kept: a greedy order that placed next a ready row not
// waiting on the last two (about 8%, and its cost grew with the rows of a batch of
// puppets), preferring the row with the longest run after it (no better), the contact and
// friction rows taken by depth among the joint rows (no better: 129 us either way), and the limit
// choice made by masks instead of branches (149 -> 160 us: the branches are well
// predicted; the masks lengthen each row's chain). Where a headless run goes now (perf,
// self time): the drive solver 56%, Bullet 12.5% (set-up, collision, integration), the
// rest of the engine 18% (the scene's update hooks, transforms), the C and C++ libraries
// 5%, the game 2%, the dynamic linker 3%. Both goals stay behind the frontier above: the
// step's sweeps would have to fall to about 40 us.
// Later, with the sweep's own arithmetic left as it is (every result the same to the bit):
//   each row packed for the sweep in one record (its four vectors by component, what an
//   impulse adds to each side, its scalars) and the bodies' velocities in one array laid
//   out [linear x, angular x, linear y, ...], so that a row's four dot products and its
//   four velocity updates take 4-wide steps whose lanes add in the scalar order; a static
//   side written to a spare slot instead of a branch; the sweep built for AVX as well
//   (three-operand forms, no register copies), picked when the program loads; the sweep's
//   residual the squared impulse change itself (it only decides Bullet's early exit at 0)
//   -- and, outside physics, the update passes keep their lists of components with the
//   hook and walk the scene again only after a change (PuppetTest has 534 components, four
//   with an update hook, walked three times a frame). Alternating builds of the same tree
//   without and with these, medians of 3, at a load of 14-22:
//     PuppetGameStep        134 -> 100 us CPU, allocations per step 0
//     PuppetBareStockStep   74.5 us either way (pooled); ratio 1.80 -> 1.34
//     HeadlessRun           418 -> 320 ms for 60 s (144x -> 188x real time)
//     PhysicsPuppetStep     /1 51.9 -> 46.9 us, /64 61.3 -> 51.9 us per puppet (1.18x -> 1.11x)
//   Step by step (PuppetGameStep, HeadlessRun): packed rows 131 -> 112 us, 405 -> 357 ms;
//   the kept hook lists 114 -> 101 us, 358 -> 324 ms; AVX 100 -> 98.5 us, 320 -> 313 ms;
//   the plain residual about 2 us (dropping the residual altogether, a measurement only,
//   gave 3.5 us: a few floating-point steps a row count). With the rows in their first
//   order instead of by depth the packed sweep costs 147 us against 110: a row's chain of
//   dependent steps (loads forwarded from the last row's stores, the dots, the impulse,
//   the updates) is about 40 cycles, and the rows by depth, 3.5 to a depth, overlap only
//   partly; the sweep is now about 45% of a headless run (some 8 ns a row).
// Where a headless run goes now (perf, self time): the sweep 45%, Bullet's set-up of the
// rows 8% (its convertJoint 3%, our joints' Prepare and SwingTwist 3%), collision 6%, the
// pose control with its IK 5%, the render system over the null renderer 6% (its draw list
// and canvases, built every frame), transforms (parent chains walked on every query) 4%.
// A process run as `strideon --headless` also spends about 80 ms starting (outside this
// benchmark): 40% of that is the dynamic linker relocating the 176 libraries the video
// decoding libraries bring in (binding every symbol at load, LD_BIND_NOW, was no faster).
// Weighed and not built: two rows of one depth in one set of 4-wide steps (the shared
// horizontal sums would save 3 steps a pair, but two rows' limits need the branch-free
// choice, which cost more before); skipping the static objects in the world's bounds
// pass (PuppetTest has one). The goals stay just out of reach: the ratio needs about 97 us
// (1.3 x 74.5), HeadlessRun 300 ms; what is left over 1.3 is the 6,350 row solves a step at
// about 8 ns, which only fewer rows or sweeps (the tables above: the puppet falls) or
// arithmetic in another order (new results: every walking, standing and course script
// re-fitted) would cut.
// Later, outside the solver: a headless frame no one looks at builds no draw list (no
// mesh renderers' matrices, lights, canvas walks or canvas meshes; the canvases' layout
// is still brought up to date) and the null renderer counts the draws only when its
// stats are read; captures, probes' cube maps and image effects draw the whole list.
// Alternating builds without and with it, medians of 3, at a load of 19-21 (CPU time):
//   PuppetGameStep        97.0 -> 88.7 us, allocations per step 0
//   PuppetBareStockStep   74.0 / 73.4 us; ratio 1.31 -> 1.21
//   HeadlessRun           313 -> 278 ms CPU for 60 s (320 -> 285 ms wall, 188x -> 211x)
// The render system over the null renderer had been about 5% of the step by its own
// self time, more with the transforms and caches its list walked; it is now 0.7%.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

#include "AllocationCounter.h"
#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/DriveSolver.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "game/input/InputControllers.h"

namespace {

namespace fs = std::filesystem;
using Varnholt::Strideon::Gameplay::Controls::InputControllers;

constexpr float kStep = 0.02f;

// A folder of its own for the run's log, preferences and data, so a benchmark
// never writes into the player's folders.
class BenchHome {
 public:
  BenchHome() : dir_(fs::temp_directory_path() / ("strideon-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kVars[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
      setenv(kVars[i], dir_.c_str(), 1);
    }
    engine::Preferences::SetPath((dir_ / "preferences.json").string());
  }
  ~BenchHome() {
    for (int i = 0; i < 3; ++i) {
      if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
      else unsetenv(kVars[i]);
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& Dir() const { return dir_; }

 private:
  static constexpr const char* kVars[3] = {"XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  fs::path dir_;
  std::optional<std::string> saved_[3];
};

// The committed walk-button script with its rhythm repeated for `seconds`.
std::string WalkRhythm(double seconds) {
  std::ifstream in(engine::Assets::Path("input/walk-button.txt"));
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  std::string s = text.str();
  static const std::regex repeat(R"(repeat ([0-9.]+) [0-9]+)");
  if (!std::regex_search(s, m, repeat)) return "";
  int times = static_cast<int>(seconds / std::stod(m[1].str())) + 1;
  return std::regex_replace(s, repeat, "repeat $1 " + std::to_string(times), std::regex_constants::format_first_only);
}

void ResetEngine() {
  engine::Engine::Get().Reset();
  engine::InputSystem::Get().Reset();
  InputControllers::Reset();
}

// The PuppetTest scene loaded headless with the rhythm installed, stepped in frames of 0.02 s.
struct WalkingScene {
  std::unique_ptr<strideon::app::InputScript> script;
  double time = 0;

  bool Load(double seconds) {
    ResetEngine();
    auto& eng = engine::Engine::Get();
    eng.SetHeadless(true);
    engine::RenderSystem::Install();
    engine::InputFrameSystem::Ensure();
    engine::SceneManager::LoadScene("PuppetTest");
    std::string text = WalkRhythm(seconds);
    if (text.empty()) return false;
    script = std::make_unique<strideon::app::InputScript>(strideon::app::InputScript::Parse(text, "walk-button"));
    script->Install();
    return true;
  }
  void Frame() {
    script->QueueDue(time);
    engine::Engine::Get().RunFrame(kStep);
    time += kStep;
  }
};

void PuppetGameStep(benchmark::State& state) {
  BenchHome home;
  WalkingScene scene;
  if (!scene.Load(3600)) {
    state.SkipWithError("walk-button.txt has no repeat line");
    return;
  }
  for (int i = 0; i < 250; ++i) scene.Frame();  // 5 s: the walk under way, pools grown
  uint64_t before = bench::Allocations();
  for (auto _ : state) scene.Frame();
  state.counters["allocations_per_step"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  ResetEngine();
}
BENCHMARK(PuppetGameStep)->Unit(benchmark::kMicrosecond);

// PuppetGameStep with each joint's point, lock and limit rows solved as one block for
// the argument's sweeps (the drive rows as in the game): the block-solve comparison in
// the comments above. The game itself runs the rows one by one.
void PuppetBlockSolveStep(benchmark::State& state) {
  struct Scope {
    Scope(int sweeps) { engine::physics::DriveSolver::blockSweeps = sweeps; }
    ~Scope() { engine::physics::DriveSolver::blockSweeps = 0; }
  } scope(static_cast<int>(state.range(0)));
  PuppetGameStep(state);
}
BENCHMARK(PuppetBlockSolveStep)->Arg(20)->Arg(30)->Arg(40)->Arg(47)->Unit(benchmark::kMicrosecond);

// PuppetBlockSolveStep with the drive rows in each joint's block too: every row of a
// joint solved together, for the argument's sweeps.
void PuppetWholeJointBlockStep(benchmark::State& state) {
  struct Scope {
    Scope() { engine::physics::DriveSolver::blockDrives = true; }
    ~Scope() { engine::physics::DriveSolver::blockDrives = false; }
  } scope;
  PuppetBlockSolveStep(state);
}
BENCHMARK(PuppetWholeJointBlockStep)->Arg(30)->Arg(47)->Arg(60)->Unit(benchmark::kMicrosecond);

// A copy of a convex shape the puppet uses; null for any other.
btCollisionShape* CopyShape(const btCollisionShape* s) {
  switch (s->getShapeType()) {
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* c = static_cast<const btCapsuleShape*>(s);
      switch (c->getUpAxis()) {
        case 0: return new btCapsuleShapeX(c->getRadius(), 2 * c->getHalfHeight());
        case 2: return new btCapsuleShapeZ(c->getRadius(), 2 * c->getHalfHeight());
        default: return new btCapsuleShape(c->getRadius(), 2 * c->getHalfHeight());
      }
    }
    case BOX_SHAPE_PROXYTYPE: {
      auto* b = static_cast<const btBoxShape*>(s);
      auto* copy = new btBoxShape(b->getHalfExtentsWithMargin());
      return copy;
    }
    case SPHERE_SHAPE_PROXYTYPE: return new btSphereShape(static_cast<const btSphereShape*>(s)->getRadius());
    default: return nullptr;
  }
}

// A bare Bullet world holding copies of the scene's floor and puppet.
struct StockPuppet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  ~StockPuppet() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  // A copy of `from`'s shape: compounds child by child. False when a shape is of another kind.
  btCollisionShape* Copy(const btCollisionShape* from) {
    if (from->isCompound()) {
      auto* c = static_cast<const btCompoundShape*>(from);
      auto compound = std::make_unique<btCompoundShape>();
      for (int i = 0; i < c->getNumChildShapes(); ++i) {
        btCollisionShape* child = Copy(c->getChildShape(i));
        if (!child) return nullptr;
        compound->addChildShape(c->getChildTransform(i), child);
      }
      shapes.push_back(std::move(compound));
      return shapes.back().get();
    }
    btCollisionShape* s = CopyShape(from);
    if (!s) return nullptr;
    s->setMargin(from->getMargin());
    s->setLocalScaling(from->getLocalScaling());
    shapes.emplace_back(s);
    return s;
  }

  // Copies the dynamic bodies and static colliders of `scene` and joins the bodies
  // where its drive joints join them.
  bool Build(btDiscreteDynamicsWorld& scene) {
    constexpr int kFloorGroup = 1, kPuppetGroup = 2;
    std::map<const btRigidBody*, btRigidBody*> copies;
    for (int i = 0; i < scene.getNumCollisionObjects(); ++i) {
      btCollisionObject* o = scene.getCollisionObjectArray()[i];
      if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;  // triggers
      btCollisionShape* shape = Copy(o->getCollisionShape());
      if (!shape) return false;
      btRigidBody* rb = btRigidBody::upcast(o);
      if (rb && rb->getInvMass() > 0) {
        btRigidBody::btRigidBodyConstructionInfo info(1 / rb->getInvMass(), nullptr, shape, rb->getLocalInertia());
        info.m_startWorldTransform = rb->getCenterOfMassTransform();
        info.m_friction = rb->getFriction();
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(rb->getLinearVelocity());
        body->setAngularVelocity(rb->getAngularVelocity());
        world.addRigidBody(body.get(), kPuppetGroup, kFloorGroup);
        copies[rb] = body.get();
        objects.push_back(std::move(body));
      } else if (!rb || rb->isStaticObject()) {
        auto still = std::make_unique<btCollisionObject>();
        still->setCollisionShape(shape);
        still->setWorldTransform(o->getWorldTransform());
        still->setFriction(o->getFriction());
        world.addCollisionObject(still.get(), kFloorGroup, kPuppetGroup);
        objects.push_back(std::move(still));
      }
    }
    for (int i = 0; i < scene.getNumConstraints(); ++i) {
      btTypedConstraint* c = scene.getConstraint(i);
      if (c->getUserConstraintType() != engine::physics::DriveConstraint::kUserType) continue;
      auto a = copies.find(&c->getRigidBodyA()), b = copies.find(&c->getRigidBodyB());
      if (a == copies.end() || b == copies.end()) continue;
      btVector3 anchor = c->getRigidBodyA().getCenterOfMassPosition() +
                         static_cast<engine::physics::DriveConstraint*>(c)->LeverA();
      btTransform pivot(btQuaternion::getIdentity(), anchor);
      auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
          *a->second, *b->second, a->second->getCenterOfMassTransform().inverse() * pivot,
          b->second->getCenterOfMassTransform().inverse() * pivot, RO_XYZ);
      joint->setLinearLowerLimit(btVector3(0, 0, 0));
      joint->setLinearUpperLimit(btVector3(0, 0, 0));
      joint->setAngularLowerLimit(btVector3(-1.0f, -0.78f, -0.78f));
      joint->setAngularUpperLimit(btVector3(1.0f, 0.78f, 0.78f));
      for (int k = 3; k < 6; ++k) {
        joint->enableSpring(k, true);
        joint->setStiffness(k, 2000.0f);
        joint->setDamping(k, 40.0f);
      }
      world.addConstraint(joint.get(), true);
      joints.push_back(std::move(joint));
    }
    world.setGravity(scene.getGravity());
    return !joints.empty();
  }
};

void PuppetBareStockStep(benchmark::State& state) {
  BenchHome home;
  WalkingScene scene;
  if (!scene.Load(10)) {
    state.SkipWithError("walk-button.txt has no repeat line");
    return;
  }
  for (int i = 0; i < 250; ++i) scene.Frame();
  auto stock = std::make_unique<StockPuppet>();
  bool built = stock->Build(engine::PhysicsWorld::Get().Sim().Native());
  ResetEngine();
  if (!built) {
    state.SkipWithError("the puppet has a shape the copy does not know");
    return;
  }
  for (int i = 0; i < 25; ++i) stock->world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) stock->world.stepSimulation(kStep, 0, kStep);
  state.counters["bodies"] = static_cast<double>(stock->world.getNumCollisionObjects() - 1);
  state.counters["joints"] = static_cast<double>(stock->joints.size());
}
BENCHMARK(PuppetBareStockStep)->Unit(benchmark::kMicrosecond);

void HeadlessRun(benchmark::State& state) {
  BenchHome home;
  fs::path script = home.Dir() / "walk-60s.txt";
  std::ofstream(script) << WalkRhythm(60);
  strideon::app::Options o;
  o.headless = true;
  o.scene = "PuppetTest";
  o.seconds = 60;
  o.input = script.string();
  double wall = 0;
  for (auto _ : state) {
    ResetEngine();
    auto start = std::chrono::steady_clock::now();
    int rc = strideon::app::Run(o);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (rc != 0) {
      state.SkipWithError("the run failed");
      break;
    }
  }
  ResetEngine();
  state.counters["realtime_factor"] = 60.0 * static_cast<double>(state.iterations()) / wall;
}
BENCHMARK(HeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
