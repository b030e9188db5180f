/*
 * Checks a store of shared objects looked up by type: an unregistered type gives null, and a
 * second registration of one type ends the process.
 */
#include "host/managed_state.h"

#include <gtest/gtest.h>

namespace {
// The differing defaults show which object a lookup returned.
struct First {
  int value = 1;
};
struct Second {
  int value = 2;
};
}  // namespace

TEST(ManagedState, ByType) {
  hm::host::ManagedState state;
  EXPECT_EQ(state.try_get<First>(), nullptr);
  state.manage(std::make_shared<First>());
  state.manage(std::make_shared<Second>());
  EXPECT_EQ(state.try_get<First>()->value, 1);
  EXPECT_EQ(state.try_get<Second>()->value, 2);
}

TEST(ManagedStateDeathTest, SecondRegistrationOfATypeStops) {
  EXPECT_DEATH(
      {
        hm::host::ManagedState state;
        state.manage(std::make_shared<First>());
        state.manage(std::make_shared<First>());
      },
      "already being managed");
}
