/*
 * Turns the puppets' body poses into a list of frames during a run and moves the ghost puppets
 * through such a list. Task events switch both on and off: while on, recording hangs on the
 * clock's post-physics event and playback on its pre-physics event. A recording worth keeping goes
 * from StopRecording to a worker job that writes it, then back to the main thread, where
 * ReloadGhost reads the file in as the new ghost. Jobs hold the shared_ block weakly, so they can
 * end after the component has gone, and its request number decides which load may set the ghost.
 */
#include "game/modes/ReplayManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/core/Layers.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/modes/ReplayFile.h"
#include "game/persistence/GamesService.h"
#include "game/persistence/SaveSystem.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::ReplayManager, "ReplayManager");

namespace Varnholt::Strideon::Gameplay::Managers {

using IO::SaveSystem;
using Physics::BodyPart;
using Systems::Clock;
using Utils::MainThreadDispatcher;

namespace {

// The code of the loaded task, or none when no task is loaded.
const std::string* LoadedCode() {
  // The pointer is to a static string, so it stays valid but its text changes with the loaded
  // task. Callers that need the code later copy it.
  TaskManager* tm = TaskManager::Instance();
  if (!tm || !tm->LoadedTask) return nullptr;
  return &TaskManager::CurrentTaskCode;
}

// Empty without a games service. Two recordings made that way have equal owners, so StopRecording
// can still compare their scores.
std::string PlayerId() {
  auto service = IO::GamesService::Current();
  return service ? service->PlayerId() : std::string();
}

}  // namespace

void ReplayManager::Visit(engine::FieldVisitor& v) {
  v.Field("Characters", Characters);
  v.Field("ReplayActors", ReplayActors);
  v.Field("SkipFrames", SkipFrames);
  v.Field("LoopReplay", LoopReplay);
  v.Field("PlaybackSpeed", PlaybackSpeed);
}

// Covers the 32 layer indices, the ghost layer among them, so ghosts do not collide with one
// another either.
void ReplayManager::IsolateGhostLayer() {
  for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(Layers::Ghost, layer, true);
}

void ReplayManager::Awake() {
  // From here on a finished job can find the component again through the shared block.
  shared_->owner = this;
  IsolateGhostLayer();
}

void ReplayManager::OnEnable() {
  // The flag keeps a repeated enable from adding the handlers twice.
  if (subscribed_) return;
  subscribed_ = true;
  TaskManager::OnActivate.Add(this, &ReplayManager::StartRecording);
  TaskManager::OnActivate.Add(this, &ReplayManager::StartPlaying);
  TaskManager::OnPreReset.Add(this, &ReplayManager::StopRecording);
  TaskManager::OnReset.Add(this, &ReplayManager::StopPlaying);
}

// Ends what is running as a reset would, so a run cut short by disabling can still be saved. Both
// stop methods also remove their clock handlers.
void ReplayManager::OnDisable() {
  if (subscribed_) {
    subscribed_ = false;
    TaskManager::OnActivate.Remove(this, &ReplayManager::StartRecording);
    TaskManager::OnActivate.Remove(this, &ReplayManager::StartPlaying);
    TaskManager::OnPreReset.Remove(this, &ReplayManager::StopRecording);
    TaskManager::OnReset.Remove(this, &ReplayManager::StopPlaying);
  }
  if (Play) StopPlaying();
  if (Record) StopRecording();
}

void ReplayManager::OnDestroy() {
  // Jobs still queued find no owner and skip the callbacks that capture this component. A write
  // already submitted goes on, because its job owns the recorded data.
  std::lock_guard lock(shared_->lock);
  shared_->owner = nullptr;
}

void ReplayManager::ResetForTests() {
  ShouldSaveReplay = false;
  OnReplaySaved.Clear();
}

// ---- Recording ----

void ReplayManager::StartRecording() {
  // A fresh object for each run, so the previous recording is dropped here. When Record is still
  // set, the clock handler is already in place and must not be added again.
  auto replay = std::make_shared<Replay>();
  if (const std::string* code = LoadedCode()) replay->Task = *code;
  RecordingReplay = std::move(replay);
  if (!Record) {
    Record = true;
    Clock::OnPostPhysics.Add(this, &ReplayManager::RecordFrame);
  }
}

void ReplayManager::RecordFrame(float) {
  if (!Record || !RecordingReplay) return;
  // With SkipFrames 3 the counter goes 0, 1, 2, 3 over four steps, and the fourth one records and
  // sets it back to 0.
  if (skipCounter < SkipFrames) {
    ++skipCounter;
    return;
  }
  // A run left standing for half an hour would record a file too large to read back (and
  // grow by 50 kB a second): the recording keeps its first frames only.
  std::size_t limbs = 0;
  // The frame limit is reckoned for puppets of equal size, so the largest limb count among them is
  // the one that keeps the file within bounds.
  for (const auto& ref : Characters)
    if (Character* c = ref.Get())
      if (Physics::PuppetBodyParts* parts = c->BodyParts.Get()) limbs = std::max(limbs, parts->BodyParts.size());
  if (RecordingReplay->Frames.size() >= MostRecordedFrames(Characters.size(), limbs)) {
    skipCounter = 0;
    return;
  }
  // The reference holds until the next frame is appended, which this call does not do.
  ReplayFrame& frame = RecordingReplay->Frames.emplace_back();
  frame.ActorStates.reserve(Characters.size());
  for (std::size_t i = 0; i < Characters.size(); ++i) {
    ActorState& state = frame.ActorStates.emplace_back();
    state.ActorId = static_cast<int32_t>(i);
    Character* c = Characters[i].Get();
    Physics::PuppetBodyParts* parts = c ? c->BodyParts.Get() : nullptr;
    // The state stays in the frame without limbs, so the ghost of this index is shown but its
    // bodies are not moved.
    if (!parts) continue;
    state.Limbs.reserve(parts->BodyParts.size());
    for (const auto& ref : parts->BodyParts) {
      // Added before the body is looked up: a part without a body leaves a default limb, which
      // keeps the later limbs at the same index as their body parts.
      ReplayLimb& limb = state.Limbs.emplace_back();
      BodyPart* part = ref.Get();
      engine::Rigidbody* body = part ? part->Body.Get() : nullptr;
      if (!body) continue;
      limb.Position = body->Position();
      limb.Rotation = engine::math::ToEuler(body->Rotation());
    }
  }
  skipCounter = 0;
}

void ReplayManager::StopRecording() {
  // A second stop for the same run does nothing, as when time attack has ended the recording
  // before the pre-reset comes.
  if (!Record) return;
  Record = false;
  Clock::OnPostPhysics.Remove(this, &ReplayManager::RecordFrame);
  // Taken and cleared before the early returns below, so a request to save cannot leak into a
  // later run.
  const bool forced = ShouldSaveReplay;
  ShouldSaveReplay = false;

  TaskManager* tm = TaskManager::Instance();
  const std::string* code = LoadedCode();
  if (!RecordingReplay || !tm || !code) return;
  Replay& rec = *RecordingReplay;
  rec.Score = tm->Reward;
  Character* agent = tm->Agent.Get();
  GameAgentLocomotion* loco = agent ? agent->Locomotion.Get() : nullptr;
  // Without a finished agent the time keeps its default, and the score alone speaks for the run.
  if (loco && loco->Finished) rec.Time = tm->Time;
  rec.Owner = PlayerId();
  if (rec.Frames.empty() || rec.Score == 0.0f) return;

  // Only a ghost of the recorded task counts.
  ReplayPtr ghost = PlaybackReplay();
  if (ghost && ghost->Task != rec.Task) ghost = nullptr;
  // Against a ghost of the same owner with score 10, a run of 12 is written and a run of 10 is
  // not, unless forced. Against another owner's ghost with frames, only a forced run is written.
  const bool write = !ghost || ghost->Frames.empty() || (rec.Score > ghost->Score && ghost->Owner == rec.Owner) ||
                     forced;
  if (write) SaveReplayAsync([this] { ReloadGhost(); });
}

// Needs a RecordingReplay, which StopRecording has checked. The frames are moved, not copied, into
// an object the job owns, so RecordingReplay keeps its score, owner and time but has no frames
// afterwards.
void ReplayManager::SaveReplayAsync(std::function<void()> callback) {
  ShouldSaveReplay = false;
  auto record = std::make_shared<Replay>();
  record->Task = RecordingReplay->Task;
  record->Score = RecordingReplay->Score;
  record->Frames = std::move(RecordingReplay->Frames);
  record->Owner = RecordingReplay->Owner;
  record->Time = RecordingReplay->Time;
  RecordingReplay->Frames.clear();

  const std::string key = SaveSystem::CurrentKey();
  auto path = ReplayPath(SaveSystem::DataPath(), key, record->Task);
  if (!path) {
    engine::Log::Warning("replay of task " + record->Task + " not written: no valid file for slot '" + key + "'");
    return;
  }
  std::weak_ptr<Shared> shared = shared_;
  SaveSystem::Submit([record, key, path = *path, shared, callback = std::move(callback)] {
    std::vector<uint8_t> bytes;
    if (!EncodeReplay(*record, key, bytes)) return;
    // A first replay can come before anything else made the data folder.
    std::error_code ec;
    // The error code is not looked at, since a folder that could not be made shows up as a failed
    // write just below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    auto result = engine::io::WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!result.ok) {
      engine::Log::Warning("replay not written: " + result.Describe());
      return;
    }
    const std::string code = record->Task;
    // The metadata, the callback and the event belong to the main thread, so the job hands them
    // over. The event is static and is raised even when the component has gone.
    MainThreadDispatcher::DispatchAction([key, code, shared, callback] {
      if (!SaveSystem::Metadata().ContainsKey(key)) SaveSystem::SaveGame(true, nullptr);
      auto s = shared.lock();
      if (s && s->owner && callback) callback();
      OnReplaySaved.Raise(code);
    });
  });
}

// Brings the run just written into memory, so the next StopRecording compares its score with that
// one.
void ReplayManager::ReloadGhost() { LoadCurrentTaskReplay(nullptr); }

// ---- Loading ----

void ReplayManager::LoadCurrentTaskReplay(LoadCallback callback) {
  const std::string* code = LoadedCode();
  // With no task loaded the request still goes out under an empty code, which overtakes older
  // loads.
  LoadTaskReplay(code ? *code : std::string(), std::move(callback));
}

void ReplayManager::LoadTaskReplay(const std::string& taskCode, LoadCallback callback) {
  uint64_t request;
  {
    std::lock_guard lock(shared_->lock);
    shared_->requestedTaskCode = taskCode;
    // The number identifies this request. If request 7 is still being read when 8 is made, job 7
    // finds 8 in the shared block and gives up.
    request = ++shared_->request;
  }
  const std::string key = SaveSystem::CurrentKey();
  auto path = ReplayPath(SaveSystem::DataPath(), key, taskCode);
  std::weak_ptr<Shared> weak = shared_;
  SaveSystem::Submit([weak, request, key, path, taskCode, callback = std::move(callback)] {
    // Stays null on every failure below, and that null is stored too, so a failed load clears the
    // ghost of the task before it.
    ReplayPtr result;
    std::string why;
    if (!path) {
      // No task loaded yet (the scene's first activation) is no fault: no ghost, quietly.
      if (!taskCode.empty()) why = "no valid file for slot '" + key + "'";
    } else {
      std::vector<uint8_t> bytes;
      auto read = ReadReplayFile(*path, bytes);
      if (!read.ok) {
        // A missing file only means that the task has no replay yet, so it is not logged.
        if (read.error != ENOENT) why = read.Describe();
      } else if (auto replay = DecodeReplay(bytes.data(), bytes.size(), key, &why)) {
        // A file copied over from another task's name would walk that task's course.
        if (replay->Task == taskCode)
          result = std::make_shared<const Replay>(std::move(*replay));
        else
          why = "the file holds a run of task '" + replay->Task + "'";
      }
    }
    auto shared = weak.lock();
    if (!shared) return;
    {
      // The comparison and the store share one lock, so a newer request cannot slip in between
      // them.
      std::lock_guard lock(shared->lock);
      if (shared->request != request) return;  // overtaken: no ghost, no callback
      shared->playback = result;
    }
    if (!why.empty()) engine::Log::Warning("replay of task " + taskCode + " not loaded: " + why);
    MainThreadDispatcher::DispatchAction([weak, request, result, callback] {
      auto s = weak.lock();
      if (!s) return;
      ReplayManager* owner = nullptr;
      {
        // Checked again, since a newer request may have come while this action waited in the
        // queue. The lock is released before the callbacks run: they may ask for a load or for the
        // ghost, which takes the same non-recursive mutex.
        std::lock_guard lock(s->lock);
        if (s->request != request) return;
        owner = s->owner;
      }
      if (callback) callback(result);
      if (owner) owner->OnReplayLoaded.Raise(result);
    });
  });
}

ReplayManager::ReplayPtr ReplayManager::PlaybackReplay() const {
  // Returns a counted pointer, so a caller's ghost stays alive when a load replaces it meanwhile.
  std::lock_guard lock(shared_->lock);
  return shared_->playback;
}

void ReplayManager::SetPlaybackReplay(ReplayPtr replay) {
  // Does not raise the request number, so a load already under way can still replace this ghost.
  std::lock_guard lock(shared_->lock);
  shared_->playback = std::move(replay);
}

// ---- Playback ----

void ReplayManager::StartPlaying() {
  PlaybackFrame = 0.0f;
  ReplayPtr ghost = PlaybackReplay();
  const std::string* code = LoadedCode();
  // The load runs in the background. The ghost in memory is kept for repeated runs of one task,
  // which then need no file access.
  if (!ghost || !code || ghost->Task != *code) LoadCurrentTaskReplay(nullptr);
  if (!Play) {
    Play = true;
    Clock::OnPrePhysics.Add(this, &ReplayManager::PlaybackStep);
  }
}

void ReplayManager::StopPlaying() {
  if (!Play) return;
  Play = false;
  for (const auto& actor : ReplayActors)
    if (Character* c = actor.Get()) c->GetGameObject().SetActive(false);
  // PlaybackStep can get here while this same event is being raised.
  Clock::OnPrePhysics.Remove(this, &ReplayManager::PlaybackStep);
}

void ReplayManager::PlaybackStep(float dt) {
  if (!Play) return;
  ReplayPtr ghost = PlaybackReplay();
  const std::string* code = LoadedCode();
  // A missing or foreign ghost ends playback instead of pausing it, and the next activation starts
  // it again.
  if (!ghost || !code || ghost->Task != *code) {
    StopPlaying();
    return;
  }
  const float fixed = engine::Time::FixedDeltaTime();
  // At a step equal to the fixed one, speed 1 and SkipFrames 3, the position grows by 0.25, so one
  // recorded frame lasts the four steps it was recorded over.
  if (fixed > 0.0f) PlaybackFrame += (dt / fixed) * PlaybackSpeed / static_cast<float>(SkipFrames + 1);
  const int n = static_cast<int>(ghost->Frames.size());
  if (n == 0) return;
  const float last = static_cast<float>(n - 1);
  if (LoopReplay) {
    // With 100 frames, -0.25 becomes 98.75 and 100.25 becomes 0.25. Each wrap is done once, and
    // the limits below catch what a very high speed leaves over.
    if (PlaybackFrame < 0.0f) PlaybackFrame += last;
    if (PlaybackFrame >= static_cast<float>(n)) PlaybackFrame -= static_cast<float>(n);
  }
  // Any speed, any n: the position stays within the frames.
  if (!(PlaybackFrame >= 0.0f)) PlaybackFrame = 0.0f;
  // A loop may stand between the last frame and n, which holds the last frame for one frame's
  // length before the wrap. Without a loop the position stops at the last frame.
  if (LoopReplay ? PlaybackFrame >= static_cast<float>(n) : PlaybackFrame > last) PlaybackFrame = last;
  CurrentFrame = std::clamp(static_cast<int>(PlaybackFrame), 0, n - 1);
  PoseGhosts(*ghost);
}

// Needs at least one frame and a CurrentFrame within them, which PlaybackStep sets first.
void ReplayManager::PoseGhosts(const Replay& ghost) {
  const int n = static_cast<int>(ghost.Frames.size());
  const ReplayFrame& frame = ghost.Frames[static_cast<std::size_t>(CurrentFrame)];

  // Visibility is settled before the poses, and SetActive is called only on a change.
  for (std::size_t i = 0; i < ReplayActors.size(); ++i) {
    Character* actor = ReplayActors[i].Get();
    if (!actor) continue;
    bool show = false;
    for (const ActorState& s : frame.ActorStates)
      if (s.ActorId == static_cast<int32_t>(i)) {
        show = true;
        break;
      }
    engine::GameObject& go = actor->GetGameObject();
    if (go.ActiveSelf() != show) go.SetActive(show);
  }

  // With five frames, frames 1 to 3 blend into their successor while 0 and 4 are held. With two
  // frames or fewer nothing blends.
  const bool blend = CurrentFrame >= 1 && CurrentFrame <= n - 2;
  const ReplayFrame* next = blend ? &ghost.Frames[static_cast<std::size_t>(CurrentFrame + 1)] : nullptr;
  const float t = std::clamp(PlaybackFrame - static_cast<float>(CurrentFrame), 0.0f, 1.0f);

  for (std::size_t p = 0; p < frame.ActorStates.size(); ++p) {
    const ActorState& s = frame.ActorStates[p];
    // The id comes from a file, so it is checked before it is used as an index.
    if (s.ActorId < 0 || static_cast<std::size_t>(s.ActorId) >= ReplayActors.size()) continue;
    Character* actor = ReplayActors[static_cast<std::size_t>(s.ActorId)].Get();
    Physics::PuppetBodyParts* parts = actor ? actor->BodyParts.Get() : nullptr;
    if (!parts) continue;
    const ActorState* ns = nullptr;
    if (next) {
      // Actors usually keep their place from frame to frame, so that place is tried before the
      // search. If the next frame lacks the actor, the current pose is held.
      if (p < next->ActorStates.size() && next->ActorStates[p].ActorId == s.ActorId) {
        ns = &next->ActorStates[p];
      } else {
        for (const ActorState& c : next->ActorStates)
          if (c.ActorId == s.ActorId) {
            ns = &c;
            break;
          }
      }
    }
    // The recorded puppet and the ghost may differ in limb count, so only the shared indices are
    // moved.
    const std::size_t limbs = std::min(s.Limbs.size(), parts->BodyParts.size());
    for (std::size_t j = 0; j < limbs; ++j) {
      BodyPart* part = parts->BodyParts[j].Get();
      engine::Rigidbody* body = part ? part->Body.Get() : nullptr;
      if (!body) continue;
      const ReplayLimb& cur = s.Limbs[j];
      const ReplayLimb& nxt = ns && j < ns->Limbs.size() ? ns->Limbs[j] : cur;
      body->MovePosition(cur.Position + (nxt.Position - cur.Position) * t);
      // The blend is done on quaternions, since angles on either side of a full turn would
      // otherwise swing the long way round.
      const engine::Quat a = engine::math::FromEuler(cur.Rotation);
      engine::Quat b = engine::math::FromEuler(nxt.Rotation);
      // The shorter arc: q and -q are the same rotation.
      if (glm::dot(a, b) < 0.0f) b = -b;
      // A straight blend brought back to unit length. After the sign change above, unit inputs
      // give a length of about 0.707 or more, so the fallback to the current rotation serves
      // degenerate input.
      const engine::Quat mix = a * (1.0f - t) + b * t;
      const float len = glm::length(mix);
      body->MoveRotation(len > 1e-6f ? mix / len : a);
    }
  }
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
