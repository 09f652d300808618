// The device event stream and the after-update notification.
#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

// Each test starts with one recording handler on the event stream; setting handleAll makes that
// handler also mark every event as handled.
class EventStream : public InputFixture {
 public:
  struct Seen {
    InputEventType type;
    InputDevice* device;
    std::vector<std::string> changed;  // at the 0.01 threshold
    Vec2 stateBefore;                  // left stick as the device had it
  };
  void SetUp() override {
    InputFixture::SetUp();
    Input().onEvent.Add(InputHandlerKey::Tagged(this, nullptr), [this](InputEvent& e, InputDevice& d) {
      // The left stick is read while the event is still pending, whichever device the event is
      // for, so stateBefore is the value from before this event.
      Seen s{e.Type(), &d, {}, pad ? pad->LeftStick().ReadVec2() : Vec2(0.0f)};
      for (const InputControl* c : e.ChangedControls(0.01f)) s.changed.push_back(c->Name());
      seen.push_back(s);
      if (handleAll) e.SetHandled();
    });
  }
  std::vector<Seen> seen;
  bool handleAll = false;
};

TEST_F(EventStream, StateEventsNameTheControlsTheyChange) {
  Stick(true, Vec2(1.0f, 0.0f));
  Update();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, InputEventType::State);
  EXPECT_EQ(seen[0].device, pad);
  // A push along x alone changes three controls: the whole stick, its right half and its x axis.
  // The comparison covers the order of the names too.
  EXPECT_EQ(seen[0].changed, (std::vector<std::string>{"leftStick", "leftStick/right", "leftStick/x"}));
  EXPECT_EQ(seen[0].stateBefore, Vec2(0.0f));  // handlers run before the device takes the event
  EXPECT_EQ(static_cast<uint32_t>(seen[0].type), 0x53544154u);  // 'STAT'
}

TEST_F(EventStream, SmallChangesFallBelowTheThreshold) {
  // 0.005 is under the 0.01 passed to ChangedControls, so the event still arrives but names no
  // control.
  Set(*pad, "leftTrigger", 0.005f);
  Key("q", true);
  Update();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].changed.empty());
  EXPECT_EQ(seen[1].changed, std::vector<std::string>{"q"});
  // A release changes the key, but to a value below the threshold.
  Key("q", false);
  Update();
  EXPECT_TRUE(seen[2].changed.empty());
}

TEST_F(EventStream, WritingOneControlIsADeltaEvent) {
  // The event is seen without a call to Update(), unlike the queued states in the other tests.
  Input().WriteControl(mouse->Position(), Vec2(5, 5));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].type, InputEventType::Delta);
  EXPECT_EQ(seen[0].device, mouse);
}

TEST_F(EventStream, AHandledEventDoesNotReachTheDevice) {
  handleAll = true;
  Key("q", true);
  Update();
  // The queued press was seen by the handler, but marking it handled keeps it from the keyboard,
  // so q still reads as up.
  EXPECT_FALSE((*keyboard)["q"].IsPressed());
}

TEST_F(EventStream, AfterUpdateRunsOncePerUpdateAfterTheEvents) {
  std::vector<std::string> order;
  Input().onEvent.Add(InputHandlerKey::Tagged(this, &order), [&](InputEvent&, InputDevice&) { order.push_back("event"); });
  Input().onAfterUpdate.Add(InputHandlerKey::Tagged(this, &order), [&] { order.push_back("after"); });
  Key("a", true);
  Key("b", true);
  Update();
  Update();
  // Both queued key events come before the first "after". The second Update has no events and
  // still notifies once.
  EXPECT_EQ(order, (std::vector<std::string>{"event", "event", "after", "after"}));
}

TEST_F(EventStream, AThrowingHandlerDoesNotStopTheOthers) {
  int ran = 0;
  // The thrower is added first, so ran reaches 1 only if Update catches the exception and goes on
  // to the next handler.
  Input().onAfterUpdate.Add(InputHandlerKey::Tagged(this, nullptr), [] { throw std::runtime_error("boom"); });
  Input().onAfterUpdate.Add(InputHandlerKey::Tagged(this, &ran), [&] { ++ran; });
  Update();
  EXPECT_EQ(ran, 1);
}

TEST_F(EventStream, AHandlerRemovedDuringTheNotificationDoesNotRunAfterwards) {
  int ran = 0;
  struct Owner {
    int* ran;
    void OnAfter() { ++*ran; }
  } owner{&ran};
  // This handler removes the next one while the notification is under way. The removal has to
  // count in that same pass, or ran would be 1 after the first Update.
  Input().onAfterUpdate.Add(InputHandlerKey::Tagged(this, nullptr),
                            [&] { Input().onAfterUpdate.Remove(&owner, &Owner::OnAfter); });
  // The object and member function together form the key, and Remove finds the handler by the same
  // pair.
  Input().onAfterUpdate.Add(&owner, &Owner::OnAfter);
  Update();
  Update();
  EXPECT_EQ(ran, 0);
}

}  // namespace
}  // namespace engine::testing
