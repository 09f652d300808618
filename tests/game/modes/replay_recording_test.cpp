// Recording runs and the decision to keep them: which steps become frames, what a frame
// holds, when an ended recording is written, and how files come back as the ghost.
#include <filesystem>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/math/Math.h"
#include "game/modes/ReplayFile.h"
#include "tests/game/modes/ReplayFixture.h"

namespace modes_test {
namespace {

using ReplayRecording = ReplayFixture;
using Varnholt::Strideon::Gameplay::Managers::MostRecordedFrames;

// With SkipFrames n a frame is kept on each step that completes a group of n + 1. Skip 1 over 7
// steps keeps steps 2, 4 and 6, so 3 frames; skip 4 over 4 steps never completes a group of 5 and
// keeps none.
TEST_F(ReplayRecording, KeepsAFrameEverySkipFramesPlusOneSteps) {
  RecordedPuppet();
  struct Case {
    int skip, steps, frames;
  };
  for (Case c : {Case{0, 5, 5}, Case{1, 6, 3}, Case{1, 7, 3}, Case{4, 10, 2}, Case{4, 4, 0}}) {
    // The counter outlives a recording, so steps left over from one case, such as the seventh of
    // Case{1, 7, 3}, could shift the frames of the next.
    replays->skipCounter = 0;
    replays->SkipFrames = c.skip;
    manager->Activate();
    Steps(c.steps);
    EXPECT_EQ(replays->RecordingReplay->Frames.size(), static_cast<std::size_t>(c.frames))
        << "skip " << c.skip << ", " << c.steps << " steps";
    replays->StopRecording();
  }
}

// A run left standing records no more than its file can hold and read back.
TEST_F(ReplayRecording, ARecordingStopsGrowingWhereItsFileWouldNoLongerRead) {
  RecordedPuppet(3);
  replays->SkipFrames = 0;
  manager->Activate();
  // One real frame is needed first, because the resize below copies front().
  Steps(1);
  // The arguments match what is recorded here: one character with three parts.
  const std::size_t most = MostRecordedFrames(1, 3);
  // Fills up to two frames below the limit. With SkipFrames 0 the five steps that follow would end
  // at most + 3 if nothing stopped them, so ending at exactly most shows both that the last two
  // are accepted and that the rest are dropped.
  replays->RecordingReplay->Frames.resize(most - 2, replays->RecordingReplay->Frames.front());
  Steps(5);
  EXPECT_EQ(replays->RecordingReplay->Frames.size(), most);
  // The counter keeps its cadence, so the next recording starts as it would have.
  replays->StopRecording();
  manager->Activate();
  Steps(1);
  EXPECT_EQ(replays->RecordingReplay->Frames.size(), 1u);
}

TEST_F(ReplayRecording, TheStepCounterCarriesOverIntoTheNextRecording) {
  RecordedPuppet();
  replays->SkipFrames = 4;
  manager->Activate();
  Steps(7);  // a frame at step 5, then two steps counted
  EXPECT_EQ(replays->RecordingReplay->Frames.size(), 1u);
  replays->StopRecording();
  manager->Activate();
  // The two steps carried over and these two make four, one short of the five that SkipFrames 4
  // asks for.
  Steps(2);
  EXPECT_EQ(replays->RecordingReplay->Frames.size(), 0u);
  Steps(1);  // the third step of this recording is the fifth since the last frame
  EXPECT_EQ(replays->RecordingReplay->Frames.size(), 1u);
}

TEST_F(ReplayRecording, AFrameHoldsEveryPartsBodyPoseInOrder) {
  Character* agent = RecordedPuppet(3);
  Character* other = Puppet("Second", 2, false);
  // The position in Characters becomes the ActorId, so the second puppet is actor 1. Its two parts
  // against the first one's three show that each actor gets a limb list of its own length.
  replays->Characters.push_back(other);
  auto& parts = agent->BodyParts->BodyParts;
  parts[1]->Body->SetRotation(engine::math::FromEuler(10.0f, 200.0f, 30.0f));
  parts[2]->Body->SetPosition({5.0f, 2.5f, -1.0f});
  manager->Activate();
  Steps(1);
  ASSERT_EQ(replays->RecordingReplay->Frames.size(), 1u);
  const ReplayFrame& f = replays->RecordingReplay->Frames[0];
  ASSERT_EQ(f.ActorStates.size(), 2u);
  EXPECT_EQ(f.ActorStates[0].ActorId, 0);
  EXPECT_EQ(f.ActorStates[1].ActorId, 1);
  ASSERT_EQ(f.ActorStates[0].Limbs.size(), 3u);
  EXPECT_EQ(f.ActorStates[1].Limbs.size(), 2u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(f.ActorStates[0].Limbs[j].Position, parts[j]->Body->Position()) << j;
    // Frames store Euler angles while bodies hold quaternions, so the expected value goes through
    // the same conversion to compare exactly.
    EXPECT_EQ(f.ActorStates[0].Limbs[j].Rotation, engine::math::ToEuler(parts[j]->Body->Rotation())) << j;
  }
  // The loop compares the frame with the body's present pose and would pass if both had lost the
  // position set above; this ties it to the value that was set.
  EXPECT_NEAR(f.ActorStates[0].Limbs[2].Position.x, 5.0f, 1e-4f);
  const engine::Quat turned = engine::math::FromEuler(f.ActorStates[0].Limbs[1].Rotation);
  // Different Euler triples can describe one rotation, and q and -q are the same rotation, so the
  // test compares quaternions by the absolute dot product. A limit of 0.99999 allows about half a
  // degree of difference.
  EXPECT_GT(std::fabs(glm::dot(turned, engine::math::FromEuler(10.0f, 200.0f, 30.0f))), 0.99999f);
}

TEST_F(ReplayRecording, EndingStoresScoreOwnerAndTheTimeOnlyOfAPass) {
  UseFake();
  RecordedPuppet();
  manager->Activate();
  Steps(3);
  // Set after the steps, so that StopRecording finds exactly these values whatever stepping does
  // to them.
  manager->Reward = 42.5f;
  manager->Time = 3.25f;
  replays->StopRecording();
  EXPECT_EQ(replays->RecordingReplay->Task, "T01");
  EXPECT_EQ(replays->RecordingReplay->Score, 42.5f);
  EXPECT_EQ(replays->RecordingReplay->Time, 0.0f) << "not finished: no time";
  EXPECT_EQ(replays->RecordingReplay->Owner, "fake-player");
  replays->StopRecording();  // a second call does nothing

  manager->Activate();
  Steps(3);
  manager->Reward = 50.0f;
  manager->Time = 4.5f;
  // This flag alone separates the two halves: without it the recording above kept Time 0 although
  // the manager's time was 3.25.
  locomotion->Finished = true;
  replays->StopRecording();
  EXPECT_EQ(replays->RecordingReplay->Time, 4.5f);
}

// The table fixes the order of the rules. A score of 0 is not written even when asked for;
// otherwise the flag forces a write; otherwise a ghost that is missing, empty or of another task
// lets the run through; a usable ghost must belong to the same player and be strictly beaten, so
// 10 against 9 is written and 10 against 10 is not.
TEST_F(ReplayRecording, TheSaveDecision) {
  UseFake();  // the player is "fake-player"
  RecordedPuppet();
  struct Case {
    const char* name;
    std::shared_ptr<Replay> ghost;
    float score;
    bool force;
    bool written;
  };
  const Case cases[] = {
      {"no ghost", nullptr, 10, false, true},
      {"a ghost without frames", Ghost("T01", 99, "fake-player", 0), 10, false, true},
      {"higher than the same player's ghost", Ghost("T01", 9, "fake-player"), 10, false, true},
      {"equal to the same player's ghost", Ghost("T01", 10, "fake-player"), 10, false, false},
      {"lower than the same player's ghost", Ghost("T01", 11, "fake-player"), 10, false, false},
      {"higher than another player's ghost", Ghost("T01", 9, "someone"), 10, false, false},
      {"another player's ghost, asked for", Ghost("T01", 99, "someone"), 10, true, true},
      {"equal, asked for", Ghost("T01", 10, "fake-player"), 10, true, true},
      {"another task's ghost counts as none", Ghost("T02", 99, "fake-player"), 10, false, true},
      {"score exactly 0", nullptr, 0, false, false},
      {"score 0, asked for", nullptr, 0, true, false},
  };
  for (const Case& c : cases) {
    // Without this a file written by an earlier case would make Written() true for a case that
    // must not write.
    std::filesystem::remove(ReplayFile());
    replays->SetPlaybackReplay(c.ghost);
    manager->Activate();
    Steps(2);
    ReplayManager::ShouldSaveReplay = c.force;
    manager->Reward = c.score;
    replays->StopRecording();
    EXPECT_FALSE(ReplayManager::ShouldSaveReplay) << c.name << ": every ended recording clears the flag";
    // The write need not be done when StopRecording returns, so the disk is checked only after
    // settling.
    Settle();
    EXPECT_EQ(Written(), c.written) << c.name;
  }
}

TEST_F(ReplayRecording, ARecordingWithoutFramesIsNeverWritten) {
  RecordedPuppet();
  replays->SkipFrames = 10;
  manager->Activate();
  Steps(2);
  // A score that would be saved with no ghost present, so the lack of frames is the only reason
  // left for not writing: 2 steps with SkipFrames 10 fall short of the 11 a frame needs.
  manager->Reward = 10;
  replays->StopRecording();
  Settle();
  EXPECT_FALSE(Written());
}

// A new player's first run may end before anything else made the data folder.
TEST_F(ReplayRecording, TheFirstReplayMakesTheDataFolder) {
  RecordedPuppet();
  // Removed after the puppet is set up, so that the setup cannot be what brings the folder back.
  std::filesystem::remove_all(DataDir());
  Run(3, 10);
  Settle();
  EXPECT_TRUE(Written());
}

TEST_F(ReplayRecording, AResetBeforeTheFirstInputRecordsNothing) {
  RecordedPuppet();
  Steps(3);
  // Activate was never called, so no recording exists; the score is high enough to be saved and
  // cannot be the reason that no file appears.
  manager->Reward = 10;
  manager->ReloadTask();
  Settle();
  EXPECT_FALSE(replays->Record);
  EXPECT_FALSE(replays->RecordingReplay);
  EXPECT_FALSE(Written());
}

TEST_F(ReplayRecording, AWrittenFileComesBackAsTheGhostAndTheEventsFollow) {
  UseFake();
  RecordedPuppet();
  std::vector<std::string> saved;
  ReplayManager::OnReplaySaved.Add(engine::HandlerKey::Of(nullptr, 1), [&](const std::string& c) { saved.push_back(c); });
  int loaded = 0;
  ReplayManager::ReplayPtr last;
  replays->OnReplayLoaded.Add(engine::HandlerKey::Of(nullptr, 2), [&](ReplayManager::ReplayPtr r) {
    ++loaded;
    last = r;
  });
  // Checked before the run, as the later check for the slot's metadata proves something only if
  // the slot starts out unsaved.
  EXPECT_FALSE(SaveSystem::Metadata().ContainsKey("TESTSLOT"));

  manager->Activate();  // no file yet: the activation's load gives no ghost
  Steps(4);
  manager->Reward = 30;
  manager->ReloadTask();  // the pre-reset ends the recording
  Settle();
  ASSERT_TRUE(Written());
  EXPECT_EQ(saved, std::vector<std::string>{"T01"});
  EXPECT_TRUE(SaveSystem::Metadata().ContainsKey("TESTSLOT")) << "a first replay saves a never-saved slot";
  ASSERT_TRUE(replays->PlaybackReplay());
  EXPECT_EQ(replays->PlaybackReplay()->Frames.size(), 4u);
  EXPECT_EQ(replays->PlaybackReplay()->Score, 30.0f);
  EXPECT_EQ(loaded, 2) << "the activation's load, then the reload after the write";
  EXPECT_EQ(last, replays->PlaybackReplay());

  // The file is the replay file format under the slot key.
  std::ifstream in(ReplayFile(), std::ios::binary);
  // The empty braces are the end-of-stream iterator, so the whole file is read.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto decoded = Varnholt::Strideon::Gameplay::Managers::DecodeReplay(bytes.data(), bytes.size(), "TESTSLOT");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, *replays->PlaybackReplay());
}

TEST_F(ReplayRecording, AMissingOrBadFileGivesNoGhostAndTheNextRunWritesAFreshOne) {
  RecordedPuppet();
  GhostAnswer answer = LoadGhost("T01");
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.replay);

  for (const std::string& bad : {std::string("garbage!"), std::string("odd")}) {
    std::ofstream(ReplayFile(), std::ios::binary) << bad;
    // Put back for each bad file, so that the empty ghost afterwards shows that a failed load
    // clears the old one.
    replays->SetPlaybackReplay(Ghost("T01", 1, ""));
    answer = LoadGhost("T01");
    EXPECT_EQ(answer.calls, 1) << bad;
    EXPECT_FALSE(answer.replay) << bad;
    EXPECT_FALSE(replays->PlaybackReplay()) << bad;
  }
  manager->Activate();
  Steps(2);
  manager->Reward = 1;
  replays->StopRecording();
  Settle();
  std::ifstream in(ReplayFile(), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  // Decodes the file instead of asking whether it exists, because the bad one already stood at
  // this path.
  EXPECT_TRUE(Varnholt::Strideon::Gameplay::Managers::DecodeReplay(bytes.data(), bytes.size(), "TESTSLOT"));
}

// A player who copies one task's replay over another's name gets no ghost from it, and the
// next run of that task writes its own file in its place.
TEST_F(ReplayRecording, AFileOfAnotherTaskGivesNoGhostAndTheNextRunReplacesIt) {
  RecordedPuppet();
  std::vector<uint8_t> other;
  // Encoded under the right slot key, so the file itself is readable and only the task inside it
  // differs from the one its name promises.
  ASSERT_TRUE(Varnholt::Strideon::Gameplay::Managers::EncodeReplay(*Ghost("T02", 1000, "", 3), "TESTSLOT", other));
  std::ofstream(ReplayFile(), std::ios::binary).write(reinterpret_cast<const char*>(other.data()),
                                                      static_cast<std::streamsize>(other.size()));
  engine::LogCapture log;
  GhostAnswer answer = LoadGhost("T01");
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.replay);
  EXPECT_FALSE(replays->PlaybackReplay());
  EXPECT_TRUE(log.Contains("T02")) << "the log line names the task the file belongs to";

  Run(2, 1);
  Settle();
  std::ifstream in(ReplayFile(), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto decoded = Varnholt::Strideon::Gameplay::Managers::DecodeReplay(bytes.data(), bytes.size(), "TESTSLOT");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->Task, "T01");
}

TEST_F(ReplayRecording, ASlotKeyOrCodeOutsideThePatternsTouchesNoFile) {
  RecordedPuppet();
  GhostAnswer answer = LoadGhost("../save");
  EXPECT_EQ(answer.calls, 1) << "the request is answered";
  EXPECT_FALSE(answer.replay) << "with no ghost";
  // Sets the code directly, with a space in it, so the recording has frames and a score worth
  // saving but a code that may not become part of a file name.
  TaskManager::CurrentTaskCode = "bad code";
  manager->Activate();
  Steps(2);
  manager->Reward = 5;
  replays->StopRecording();
  Settle();
  // Looks through the whole folder and not just at one expected path, so a replay written there
  // under an altered name is caught too.
  for (const auto& e : std::filesystem::directory_iterator(DataDir()))
    EXPECT_EQ(e.path().filename().string().find("_replay_"), std::string::npos) << e.path();
}

TEST_F(ReplayRecording, ARequestWithNoTaskLoadedGivesNoGhostAndLogsNothing) {
  RecordedPuppet();
  engine::LogCapture log;
  GhostAnswer answer = LoadGhost("");
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.replay);
  EXPECT_FALSE(log.Contains("not loaded"));
  // Clears the earlier lines so that the next check can be met only by the request below, which
  // also shows that a null callback is accepted.
  log.Clear();
  replays->LoadTaskReplay("../save", nullptr);
  Settle();
  EXPECT_TRUE(log.Contains("not loaded")) << "a bad code still says why";
}

}  // namespace
}  // namespace modes_test
