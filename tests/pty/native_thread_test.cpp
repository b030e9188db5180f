/*
 * Checks the stack size parsed from optional text, and that a detached thread runs its body.
 */
#include "pty/native_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace hm::pty {
namespace {

TEST(ThreadStackSize, ParsedFromTheVariableWithTheDefaultForBadValues) {
  struct Case {
    std::optional<std::string_view> value;
    std::size_t size;
  };
  // A leading plus is accepted; a minus, a space, trailing letters or an overflowing number gives
  // the default 2,097,152.
  const Case cases[] = {
      {std::nullopt, 2'097'152}, {"4194304", 4'194'304}, {"+65536", 65'536}, {"", 2'097'152},
      {"+", 2'097'152},          {"-4096", 2'097'152},   {"12k", 2'097'152}, {" 4096", 2'097'152},
      {"99999999999999999999999", 2'097'152},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_thread_stack_size(c.value), c.size) << (c.value ? *c.value : "unset");
}

TEST(DetachedThread, RunsItsBody) {
  std::atomic<bool> ran{false};
  spawn_detached_thread([&] { ran = true; });
  // A detached thread cannot be joined, so the flag is polled, for about 200 × 5 ms = 1 s.
  for (int i = 0; i < 200 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace hm::pty
