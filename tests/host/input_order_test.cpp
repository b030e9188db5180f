/*
 * Tests a queue that holds input events back while the page is still dealing with an earlier one.
 * handed_on() marks an event as outstanding, after which must_wait() is true and later events go
 * through wait(). settled() reports the outstanding one as done and gives the next event to hand
 * on, or null when none is left. The queue deals in plain pointers, so the tests compare addresses
 * only.
 */
#include "host/input_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using hm::host::InputKind;
using hm::host::InputOrder;

// Stand-ins for the caller's event copies.
int events[8];
void* ev(int i) { return &events[i]; }

TEST(InputOrder, EventsGoOnOneAtATimeInArrivalOrderWhateverTheirKind) {
  InputOrder order;
  EXPECT_FALSE(order.must_wait());
  order.handed_on();  // a key the page is still busy with
  ASSERT_TRUE(order.must_wait());
  EXPECT_EQ(order.wait(InputKind::Key, ev(1)), nullptr);
  EXPECT_EQ(order.wait(InputKind::Pointer, ev(2)), nullptr);  // the click after it
  EXPECT_EQ(order.wait(InputKind::Key, ev(3)), nullptr);      // a key after the click
  std::vector<void*> handed;
  // The last settled() finds nothing waiting and returns null, which also ends the busy state, so
  // must_wait() is false after the loop.
  while (void* next = order.settled()) {
    handed.push_back(next);
    order.handed_on();
    EXPECT_TRUE(order.must_wait()) << "an event waits for the page to deal with the one before it";
  }
  EXPECT_EQ(handed, (std::vector<void*>{ev(1), ev(2), ev(3)}));
  EXPECT_FALSE(order.must_wait());
}

TEST(InputOrder, WaitingMotionIsCoalescedButNeverAcrossAnotherEvent) {
  InputOrder order;
  order.handed_on();
  EXPECT_EQ(order.wait(InputKind::Motion, ev(1)), nullptr);
  EXPECT_EQ(order.wait(InputKind::Motion, ev(2)), ev(1));  // the older motion is given back to be freed
  EXPECT_EQ(order.wait(InputKind::Pointer, ev(3)), nullptr);
  EXPECT_EQ(order.wait(InputKind::Motion, ev(4)), nullptr);  // after the press: kept, the drag needs it
  EXPECT_EQ(order.wait(InputKind::Key, ev(5)), nullptr);
  EXPECT_EQ(order.wait(InputKind::Motion, ev(6)), nullptr);
  // Six events were passed in and the first motion came back out, so 2, 3, 4, 5 and 6 remain.
  EXPECT_EQ(order.waiting(), 5u);
  EXPECT_EQ(order.settled(), ev(2));
  EXPECT_EQ(order.settled(), ev(3));
  EXPECT_EQ(order.settled(), ev(4));
}

TEST(InputOrder, AResetLetsNothingWaitAndHandsBackWhatWaited) {
  InputOrder order;
  order.handed_on();
  order.wait(InputKind::Key, ev(1));
  order.wait(InputKind::Pointer, ev(2));
  EXPECT_EQ(order.reset(), (std::vector<void*>{ev(1), ev(2)}));
  EXPECT_FALSE(order.must_wait());
  EXPECT_EQ(order.settled(), nullptr);
}

TEST(InputOrder, PastTheLimitEventsGoOnAtOnce) {
  InputOrder order;
  order.handed_on();
  // Keys are used because waiting motions would merge into one; the modulo stays inside the
  // eight-element array.
  for (std::size_t i = 0; i < InputOrder::kMaxWaiting; ++i) order.wait(InputKind::Key, ev(i % 8));
  EXPECT_FALSE(order.must_wait());
}

TEST(InputOrder, AKeyComingBackFromThePageIsKnownOnce) {
  InputOrder order;
  const InputOrder::KeyStamp f10{8, 1000, 0xffc7, 76, 0};
  const InputOrder::KeyStamp again{8, 1030, 0xffc7, 76, 0};  // the same key pressed later
  order.remember(f10);
  EXPECT_FALSE(order.coming_back(again));
  EXPECT_TRUE(order.coming_back(f10));
  EXPECT_FALSE(order.coming_back(f10));
  // Only the newest are kept.
  for (std::uint32_t t = 0; t <= InputOrder::kRememberedKeys; ++t) order.remember({8, t, 97, 38, 0});
  // The loop adds kRememberedKeys + 1 stamps, so time 0 is pushed out and time 1 is the oldest
  // still known.
  EXPECT_FALSE(order.coming_back({8, 0, 97, 38, 0}));
  EXPECT_TRUE(order.coming_back({8, 1, 97, 38, 0}));
}

}  // namespace
