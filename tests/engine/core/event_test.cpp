/*
 * Exercises Event by registering handlers that append their name and argument to a shared vector,
 * then comparing that vector with the expected order of calls. Listener supplies a recording
 * handler and a throwing one, so a missing entry shows which handler was skipped. Raise logs a
 * handler's exception and carries on with the rest, whereas RaiseUnguarded lets it out to the
 * caller. Removal goes by equality of handler keys: object plus method, an explicit tagged key, or
 * a free function's address.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

struct Listener {
  std::vector<std::string>* calls;
  std::string name;
  void On(int v) { calls->push_back(name + std::to_string(v)); }
  void Throw(int) { throw std::runtime_error("boom from " + name); }
};

}  // namespace

TEST(Event, DuplicatesRunTwiceAndOneRemovalLeavesOne) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"};
  Event<int> ev;
  ev.Add(&a, &Listener::On);
  ev.Add(&a, &Listener::On);
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "a1"}));
  ev.Remove(&a, &Listener::On);
  calls.clear();
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
}

TEST(Event, RemoveTakesTheLastEqualHandlerAndIgnoresAbsentOnes) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, b{&calls, "b"};
  Event<int> ev;
  ev.Add(&a, &Listener::On);
  ev.Add(&b, &Listener::On);
  ev.Add(&a, &Listener::On);
  ev.Remove(&a, &Listener::On);  // the third entry goes
  // b is registered, but with On. Object and method must both match, so this removes nothing and
  // "b0" still appears below.
  ev.Remove(&b, &Listener::Throw);  // never added: nothing happens
  ev.Raise(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a0", "b0"}));
}

TEST(Event, HandlersChangedDuringARaise) {
  std::vector<std::string> calls;
  Listener b{&calls, "b"}, late{&calls, "late"};
  Event<int> ev;
  // A lambda has no method pointer to compare, so this key is what lets the test remove it again
  // before the second raise.
  HandlerKey first = HandlerKey::Tagged(&calls, "first");
  // The first handler removes b and adds `late`: b does not run in this raise
  // (it may belong to a component that is going away), late waits for the next.
  ev.Add(first, [&](int) {
    calls.push_back("first");
    ev.Remove(&b, &Listener::On);
    ev.Add(&late, &Listener::On);
  });
  ev.Add(&b, &Listener::On);
  ev.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  ev.Remove(first);
  ev.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late2"}));
}

TEST(Event, AThrowingHandlerIsLoggedWithItsStackAndTheRestRun) {
  std::vector<std::string> calls;
  Listener a{&calls, "a"}, t{&calls, "t"}, c{&calls, "c"};
  Event<int> ev;
  ev.Add(&a, &Listener::On);
  ev.Add(&t, &Listener::Throw);
  ev.Add(&c, &Listener::On);
  LogCapture log;
  ev.Raise(3);
  ev.Raise(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"a3", "c3", "a4", "c4"}));
  ASSERT_EQ(log.Count(LogLevel::Error), 2);
  std::string line = log.Lines()[0].text;
  // rfind with position 0 can match at the start alone, which makes this a prefix test.
  EXPECT_EQ(line.rfind("boom from t\n", 0), 0u) << line;
  EXPECT_GT(line.size(), std::string("boom from t\n").size());  // a stack trace follows
}

TEST(Event, UnguardedRaiseStopsAtTheFirstThrow) {
  std::vector<std::string> calls;
  Listener t{&calls, "t"}, c{&calls, "c"};
  Event<int> ev;
  ev.Add(&t, &Listener::Throw);
  ev.Add(&c, &Listener::On);
  // t was added before c, so an empty list proves that c was not reached.
  EXPECT_THROW(ev.RaiseUnguarded(1), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

namespace {
int freeCalls = 0;
void FreeHandler() { ++freeCalls; }
}  // namespace

TEST(Event, FreeFunctionsCompareByFunction) {
  Event<> ev;
  // The counter is a global and outlives the test, so a repeated run in one process needs it back
  // at zero.
  freeCalls = 0;
  ev.Add(&FreeHandler);
  ev.Add(&FreeHandler);
  ev.Remove(&FreeHandler);
  ev.Raise();
  EXPECT_EQ(freeCalls, 1);
}
