/*
 * Runs coroutines that wait for frames, times, conditions or other routines. Start runs a routine
 * at once up to its first suspension; each co_await records in the promise what it waits for, and
 * the two phases later resume the routines that are ready. A routine awaiting another forms a
 * chain through promise.child, and the innermost one decides when the chain goes on. Finish takes
 * a routine out of the shared scheduler state and frees its frames. Nothing here is locked, so
 * calls must not overlap across threads.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ScratchVectors.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

using Handle = Routine::Handle;

std::suspend_always Routine::promise_type::await_transform(WaitFrame) {
  wait = WaitKind::Frame;
  // The frame is noted because Ready wants a later one for this wait, so a routine cannot be
  // resumed by it twice in one frame.
  frame = Time::FrameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitEndOfFrame) {
  wait = WaitKind::EndOfFrame;
  frame = Time::FrameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  wait = WaitKind::GameTime;
  // The deadline is fixed when the wait begins: 2 seconds awaited at 10.5 gives 12.5, and the
  // routine goes on in the first frame phase at or after that. Even a wait of 0 seconds lasts
  // until a later frame.
  until = Time::TimeSinceStart() + w.seconds;
  frame = Time::FrameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
  wait = WaitKind::RealTime;
  until = Time::RealtimeSinceStartup() + w.seconds;
  frame = Time::FrameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  condition = std::move(w.condition);
  frame = Time::FrameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
  wait = WaitKind::Until;
  auto c = std::move(w.condition);
  // Stored as the opposite condition, so Ready needs only the one case for both kinds of wait.
  condition = [c] { return !c(); };
  frame = Time::FrameCount();
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine r) {
  // Release hands the coroutine frame to the awaiter, which frees it in await_resume.
  return ChildAwaiter{r.Release()};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) {
  // Run the child's first part now; the parent waits only if the child suspended.
  child.resume();
  // Returning false lets the parent run on without suspending, so a child that never waits costs
  // no frame.
  if (child.done()) return false;
  parent.promise().wait = WaitKind::Child;
  parent.promise().child = child;
  return true;
}

void Routine::promise_type::ChildAwaiter::await_resume() {
  if (!child) return;
  // The error lives in the child's frame, so it is copied out before destroy. Rethrowing it makes
  // it appear in the parent at its co_await.
  auto err = child.promise().error;
  child.destroy();
  child = {};
  if (err) std::rethrow_exception(err);
}

namespace {

struct Running {
  Handle top;
  std::shared_ptr<ObjectControl> host;
  const Object* hostAddress = nullptr;  // compared only, never followed
  bool stopped = false;
  std::string name;
};

struct SchedulerState {
  std::map<uint64_t, Running> routines;  // ordered by start
  std::unordered_map<const Object*, int> perHost;  // running routines by host address
  // Ids only grow, and Clear does not reset them, so a handle to a finished routine can never
  // match a newer one.
  uint64_t nextId = 1;
  // Ids of the routines being resumed, innermost last (a routine's step may start another).
  std::vector<uint64_t> resuming;
};

SchedulerState& S() {
  static SchedulerState s;
  return s;
}

void DestroyChain(Handle h) {
  // A parent's frame does not own the routine it awaits: free the whole chain.
  std::vector<Handle> chain;
  // The links are gathered first, because a promise can no longer be read once its frame is
  // destroyed.
  for (Handle c = h; c; c = c.promise().child) chain.push_back(c);
  for (auto& c : chain) c.destroy();
}

bool HostUsable(const Running& r) {
  // A routine started without a host fails here, so Start drops it before its first step.
  Object* o = r.host ? r.host->object : nullptr;
  if (!o) return false;
  if (auto* go = dynamic_cast<GameObject*>(o)) return go->ActiveInHierarchy();
  // For a component only its game object's active state counts here. An inactive host ends the
  // routine rather than pausing it, since RunPhase then calls Finish.
  if (auto* c = dynamic_cast<Component*>(o)) return c->GetGameObject().ActiveInHierarchy();
  return true;
}

Handle Leaf(Handle h) {
  while (h.promise().child) h = h.promise().child;
  return h;
}

bool Ready(const Routine::promise_type& p, bool endOfFrame) {
  int64_t now = Time::FrameCount();
  switch (p.wait) {
    case WaitKind::None: return !endOfFrame;
    case WaitKind::Frame: return !endOfFrame && now > p.frame;
    // No frame check is needed: RunPhase visits a routine once per phase, so a new end-of-frame
    // wait begun there lasts until the next such phase.
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::GameTime: return !endOfFrame && now > p.frame && Time::TimeSinceStart() >= p.until;
    case WaitKind::RealTime:
      return !endOfFrame && now > p.frame && Time::RealtimeSinceStartup() >= p.until;
    case WaitKind::Until: return !endOfFrame && now > p.frame && p.condition && p.condition();
    case WaitKind::Child: return false;
  }
  return false;
}

Handle ParentOf(Handle top, Handle h) {
  Handle p = top;
  while (p.promise().child != h) p = p.promise().child;
  return p;
}

// Resumes the routine's innermost awaited routine; when that one finishes, its
// awaiting parent continues at once. Returns true when the whole routine is done.
bool Advance(Handle top) {
  Handle leaf = Leaf(top);
  leaf.promise().wait = WaitKind::None;
  leaf.resume();
  // Climbs the chain while routines finish. If A awaits B and B awaits C, the end of C resumes B,
  // and if B also ends, A goes on in the same call. It stops at a parent that suspends again.
  while (leaf != top && leaf.done()) {
    Handle parent = ParentOf(top, leaf);
    // Cleared before the resume, because await_resume destroys the child and the link would then
    // point to a freed frame.
    parent.promise().child = {};  // the parent's awaiter frees the finished routine
    parent.promise().wait = WaitKind::None;
    parent.resume();
    if (!parent.done()) break;
    leaf = parent;
  }
  return top.done();
}

void Finish(uint64_t id) {
  auto& s = S();
  auto it = s.routines.find(id);
  if (it == s.routines.end()) return;
  Handle top = it->second.top;
  // Entries that reach zero are erased, since StopAll takes a missing entry to mean that the host
  // has no routines.
  if (auto h = s.perHost.find(it->second.hostAddress); h != s.perHost.end() && --h->second <= 0) s.perHost.erase(h);
  // Erased before the frames are destroyed: destructors of the routine's locals may call the
  // scheduler, and must no longer find this id.
  s.routines.erase(it);
  if (top) {
    // An error in an awaited routine arrives here only if no parent caught it on the way up.
    if (top.done() && top.promise().error) {
      try {
        std::rethrow_exception(top.promise().error);
      } catch (const std::exception& e) {
        Log::Exception(e);
      } catch (...) {
        Log::UnknownException();
      }
    }
    DestroyChain(top);
  }
}

void RunPhase(bool endOfFrame) {
  auto& s = S();
  // A snapshot of the ids, in storage kept from frame to frame.
  static ScratchVectors<uint64_t> pool;
  ScratchVectors<uint64_t>::Loan ids(pool);
  ids->reserve(s.routines.size());
  // Resuming a routine may start or stop others, so the map is not iterated while they run.
  // Routines started meanwhile are not in the snapshot and wait for a later phase.
  for (auto& [id, r] : s.routines) ids->push_back(id);
  for (uint64_t id : *ids) {
    auto it = s.routines.find(id);
    if (it == s.routines.end()) continue;
    Running& r = it->second;
    if (r.stopped || !HostUsable(r)) {
      Finish(id);
      continue;
    }
    if (!Ready(Leaf(r.top).promise(), endOfFrame)) continue;
    s.resuming.push_back(id);
    bool done = Advance(r.top);
    s.resuming.pop_back();
    // Looked up again because the step may have changed the map.
    it = s.routines.find(id);
    if (it == s.routines.end()) continue;
    if (done || it->second.stopped) Finish(id);
  }
}

}  // namespace

RoutineHandle RoutineScheduler::Start(Object* host, Routine r) { return Start(host, std::move(r), ""); }

RoutineHandle RoutineScheduler::Start(Object* host, Routine r, const char* name) {
  Handle h = r.Release();
  if (!h) return {};
  auto& s = S();
  uint64_t id = s.nextId++;
  s.routines[id] = Running{h, host ? host->Control() : nullptr, host, false, name ? name : ""};
  // Counted before the host check, because Finish takes the count back on every path.
  ++s.perHost[host];
  if (!HostUsable(s.routines[id])) {
    Finish(id);
    return {};
  }
  // Marks the routine as running, so a Stop from its own first step only sets the flag, which is
  // acted on below.
  s.resuming.push_back(id);
  bool done = Advance(h);
  s.resuming.pop_back();
  auto it = s.routines.find(id);
  if (it == s.routines.end()) return {};
  if (done || it->second.stopped) {
    Finish(id);
    return {};
  }
  return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle h) {
  auto& s = S();
  auto it = s.routines.find(h.id);
  if (it == s.routines.end()) return;
  // A routine cannot free its frame while running (its own step, or one whose step started
  // the routine now running); it goes after its resume.
  if (std::find(s.resuming.begin(), s.resuming.end(), h.id) != s.resuming.end()) {
    it->second.stopped = true;
    return;
  }
  Finish(h.id);
}

void RoutineScheduler::StopAll(const Object* host) {
  auto& s = S();
  if (!s.perHost.contains(host)) return;  // the common case on deactivation: nothing to stop
  std::vector<uint64_t> ids;
  // The address alone is not enough, as a new object may reuse that of a destroyed host; the
  // control block must still point to this one. Ids are collected first because Stop erases from
  // the map.
  for (auto& [id, r] : s.routines)
    if (r.host && r.host->object == host) ids.push_back(id);
  for (auto id : ids) Stop(RoutineHandle{id});
}

void RoutineScheduler::StopNamed(const Object* host, const char* name) {
  auto& s = S();
  std::vector<uint64_t> ids;
  for (auto& [id, r] : s.routines)
    if (r.host && r.host->object == host && !r.name.empty() && r.name == name) ids.push_back(id);
  for (auto id : ids) Stop(RoutineHandle{id});
}

int RoutineScheduler::CountNamed(const Object* host, const char* name) {
  int n = 0;
  // Routines marked as stopped but not yet freed are left out here, while Count includes them.
  for (auto& [id, r] : S().routines)
    if (!r.stopped && r.host && r.host->object == host && !r.name.empty() && r.name == name) ++n;
  return n;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) {
  auto& s = S();
  auto it = s.routines.find(h.id);
  return it != s.routines.end() && !it->second.stopped;
}

void RoutineScheduler::RunFramePhase() { RunPhase(false); }
void RoutineScheduler::RunEndOfFramePhase() { RunPhase(true); }
int RoutineScheduler::Count() { return static_cast<int>(S().routines.size()); }
// Takes the first entry afresh each time, because freeing a routine may remove others from the
// map.
void RoutineScheduler::Clear() {
  auto& s = S();
  while (!s.routines.empty()) Finish(s.routines.begin()->first);
}

}  // namespace engine
