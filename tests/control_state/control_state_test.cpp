/*
 * Checks the random tokens, the creation of the control state under HOME, and the table of pending
 * window requests. The setup test points HOME at a temporary folder, creates two states to show
 * that they share no token, and registers one with a small application object. HOME belongs to the
 * whole process, so the test must put it back before it ends.
 */
#include "control_state/control_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>

#include "runtime/runtime.h"

namespace hm::control {
namespace {

TEST(RandomToken, LengthAndAlphabet) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  EXPECT_EQ(generate_random_token().size(), 48u);
  EXPECT_EQ(generate_random_token(kInstanceIdLength).size(), 8u);
  EXPECT_NE(generate_random_token(), generate_random_token());
  // 62 characters times 400 gives 24,800 draws, enough that a character missing from the set means
  // it cannot be drawn.
  std::string many = generate_random_token(62 * 400);
  std::set<char> seen(many.begin(), many.end());
  EXPECT_EQ(seen.size(), 62u);  // every character is drawn
  for (char c : many) ASSERT_NE(alphabet.find(c), std::string::npos) << c;
  // Uniform: each character near 400 of 24,800 (far outside these bounds is a bias).
  for (char c : alphabet) {
    // The spread of a fair count is about 20 (the root of 24,800 × 1/62 × 61/62), so the bounds
    // lie six spreads from 400 and chance hardly ever crosses them.
    auto n = std::count(many.begin(), many.end(), c);
    EXPECT_GT(n, 280) << c;
    EXPECT_LT(n, 520) << c;
  }
}

// The least an AppHandle needs here: real state and runtime, recorded events, and an exit request
// that does nothing.
class TestApp : public hm::host::AppHandle {
 public:
  hm::host::ManagedState& state() override { return state_; }
  hm::host::EventSink& events() override { return events_; }
  hm::Runtime& runtime() override { return runtime_; }
  void request_exit(int) override {}

 private:
  hm::host::ManagedState state_;
  hm::host::RecordingEventSink events_;
  hm::Runtime runtime_{1};
};

TEST(ControlStateSetup, CreatesFreshStateUnderTheUsersFolderAndRegistersIt) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hm-cs-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs the writable buffer of tmpl.
  std::filesystem::path home = mkdtemp(tmpl.data());
  // Copied into a string at once, because setenv may invalidate the pointer that getenv returned.
  std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);

  TestApp app;
  std::shared_ptr<ControlState> first, second;
  ASSERT_EQ(create_control_state(app, nullptr, first), std::nullopt);
  ASSERT_EQ(create_control_state(app, nullptr, second), std::nullopt);
  EXPECT_EQ(first->base_dir(), home / ".harrowmint");
  EXPECT_TRUE(std::filesystem::is_directory(home / ".harrowmint"));
  EXPECT_EQ(first->auth_token().size(), 48u);
  EXPECT_EQ(first->instance_id().size(), 8u);
  EXPECT_NE(first->auth_token(), second->auth_token());
  EXPECT_EQ(first->session.size(), 0u);
  EXPECT_EQ(first->pending_window_requests.size(), 0u);
  EXPECT_EQ(first->app(), &app);

  // Creating a state does not register it; that is a separate step.
  EXPECT_EQ(app.state().try_get<ControlState>(), nullptr);
  register_control_state(app, first);
  EXPECT_EQ(app.state().try_get<ControlState>(), first);

  setenv("HOME", old_home.c_str(), 1);
  std::filesystem::remove_all(home);
}

TEST(PendingWindowRequests, TakeRemovesTheEntryOnce) {
  PendingWindowRequests pending;
  ControlWindowAnswer got;
  pending.insert("r1", [&](ControlWindowAnswer a) {
    got = std::move(a);
    return true;
  });
  pending.insert("r2", [](ControlWindowAnswer) { return false; });
  // take hands the callback over and removes the entry, so a second answer to the same request
  // finds nothing.
  auto sender = pending.take("r1");
  ASSERT_TRUE(sender);
  EXPECT_TRUE((*sender)({true, {{"x", 1}}, ""}));
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.payload["x"], 1);
  EXPECT_FALSE(pending.take("r1"));
  pending.remove("r2");
  EXPECT_EQ(pending.size(), 0u);
}

}  // namespace
}  // namespace hm::control
