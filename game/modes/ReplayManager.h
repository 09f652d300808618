#pragma once
// Records every run of a task as the poses of the live puppets, keeps the best run of
// each task of a save slot as its replay file, and plays the slot's file for the loaded
// task back as a ghost on the ghost puppets.
//
// Recording starts at the task manager's activation and ends at its pre-reset (or when
// time attack ends the run). An ended recording with frames and a non-zero score is
// written when there is no ghost of that task in memory, the ghost has no frame, the
// recording scores higher than the same player's ghost, or ShouldSaveReplay is set
// (which every ended recording clears). A frame is kept every SkipFrames + 1 physics
// steps; the step counter carries over from one recording to the next.
//
// Playback starts with the recording and stops at the reset: before each physics step
// the fractional frame position advances by PlaybackSpeed / (SkipFrames + 1) frames,
// each ghost shows while the current frame holds its ActorId, and each shown ghost's
// bodies are moved (kinematically) to the pose between the current and the next frame.
// The first frame interval and the last frame are held without blending. Only a ghost
// whose Task is the loaded task's code plays.
//
// Threads. Replay files are written and read as jobs of the save system's serial worker
// (in request order with the slot requests); the slot key and the file's path are taken
// on the main thread when asked. The ghost in memory and the latest load request are
// guarded by one lock; a load overtaken by a newer request changes no ghost and runs no
// callback, whether its file was there or not. Callbacks, the slot save a first replay
// of a never-saved slot starts, and both events run on the main thread.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/modes/Replay.h"

namespace Varnholt::Strideon::Gameplay {
class Character;
}

namespace Varnholt::Strideon::Gameplay::Managers {

class ReplayManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ReplayManager")
  using ReplayPtr = std::shared_ptr<const Replay>;
  using LoadCallback = std::function<void(ReplayPtr)>;

  // The Game scene's SkipFrames: 12.5 frames a second at the 50 Hz step, the fewest steps
  // between frames whose file stays within 3 MB a minute (the ghost strays least at it;
  // the file's size per minute and the ghost's drift are measured at it).
  static constexpr int kSceneSkipFrames = 3;

  // ---- Scene settings ----
  // The live puppets that are recorded; entry i is recorded with ActorId i.
  std::vector<engine::Ref<Character>> Characters;
  // The ghost puppets; entry i shows the states with ActorId i.
  std::vector<engine::Ref<Character>> ReplayActors;
  // Physics steps skipped between two recorded (and played) frames.
  int SkipFrames = 0;
  bool LoopReplay = false;
  float PlaybackSpeed = 1.0f;

  // ---- Recording ----
  // The recording in progress or last ended.
  std::shared_ptr<Replay> RecordingReplay;
  bool Record = false;
  int skipCounter = 0;
  // Write the next ended recording whatever the ghost in memory.
  static inline bool ShouldSaveReplay = false;
  // With the task code, after a replay file has been written.
  static inline engine::Event<const std::string&> OnReplaySaved;
  // After every load request that was not overtaken, with its result (none: no ghost).
  engine::Event<ReplayPtr> OnReplayLoaded;

  // ---- Playback ----
  bool Play = false;
  float PlaybackFrame = 0.0f;
  int CurrentFrame = 0;

  void StartRecording();
  void RecordFrame(float dt);
  void StopRecording();

  // Requests the task's replay of the current slot; `callback` (may be empty) and
  // OnReplayLoaded follow on the main thread unless a newer request overtakes this one.
  void LoadTaskReplay(const std::string& taskCode, LoadCallback callback);
  void LoadCurrentTaskReplay(LoadCallback callback);

  void StartPlaying();
  void StopPlaying();
  void PlaybackStep(float dt);

  // The ghost in memory (any thread).
  ReplayPtr PlaybackReplay() const;
  // Test support: sets the ghost in memory directly.
  void SetPlaybackReplay(ReplayPtr replay);

  // The layer of the ghost puppets' bodies: it collides with nothing.
  static void IsolateGhostLayer();

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void ResetForTests();

  // Shared with the file jobs, which outlive nothing but may outlive the component.
  struct Shared {
    mutable std::mutex lock;
    ReplayPtr playback;
    std::string requestedTaskCode;
    uint64_t request = 0;
    ReplayManager* owner = nullptr;  // main thread only
  };

 private:
  void SaveReplayAsync(std::function<void()> callback);
  void ReloadGhost();
  void PoseGhosts(const Replay& ghost);

  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool subscribed_ = false;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
