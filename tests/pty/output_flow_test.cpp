// The acknowledgement window between a terminal's thread and the page: the window's
// rules on their own, then real floods on real PTYs with a stand-in page that
// acknowledges what it got (or stops doing so, as a page that went away does).

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <sstream>
#include <thread>

#include "pty/output_window.h"
#include "pty_fixture.h"

namespace hm::pty {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnv;
using testing::TempDir;
using testing::wait_until;

// ---- the window's rules ----

TEST(OutputWindowRules, Utf16Lengths) {
  EXPECT_EQ(utf16_length(""), 0u);
  EXPECT_EQ(utf16_length("abc\r\n"), 5u);
  EXPECT_EQ(utf16_length("\xC3\xA9"), 1u);              // é
  EXPECT_EQ(utf16_length("\xE2\x82\xAC"), 1u);          // €
  EXPECT_EQ(utf16_length("\xF0\x9F\x98\x80"), 2u);      // an emoji: a surrogate pair
  EXPECT_EQ(utf16_length("a\xF0\x9F\x98\x80\xC3\xA9"), 4u);
  EXPECT_EQ(utf16_length("\xEF\xBF\xBD"), 1u);          // the replacement character
}

TEST(OutputWindowRules, NoConsumerNoHoldThenHoldsAtTheLimitAndResumesAtHalf) {
  OutputWindow w({1000, 2000ms});
  auto t = FlowClock::now();
  // Nobody has acknowledged anything yet: nothing waits for a page that never listens.
  EXPECT_FALSE(w.delivered(5000, t));
  EXPECT_FALSE(w.stats().consumer);

  EXPECT_FALSE(w.acknowledge(5000, t));  // the page shows up
  EXPECT_TRUE(w.stats().consumer);
  EXPECT_FALSE(w.delivered(999, t));
  EXPECT_TRUE(w.delivered(1, t));  // 1,000 unacknowledged: held
  EXPECT_TRUE(w.still_held(t + 10ms));
  EXPECT_EQ(w.lease_end(), t + 2000ms);
  EXPECT_FALSE(w.acknowledge(499, t + 10ms));  // 501 left: still held, the lease starts again
  EXPECT_EQ(w.lease_end(), t + 2010ms);
  EXPECT_TRUE(w.still_held(t + 20ms));
  EXPECT_TRUE(w.acknowledge(1, t + 20ms));  // half: wake the thread
  EXPECT_FALSE(w.still_held(t + 20ms));
  EXPECT_FALSE(w.lease_end());

  auto s = w.stats();
  EXPECT_EQ(s.delivered, 6000u);
  EXPECT_EQ(s.acknowledged, 5500u);
  EXPECT_EQ(s.unacknowledged, 500u);
  EXPECT_EQ(s.holds, 1u);
  EXPECT_FALSE(s.held);
}

TEST(OutputWindowRules, ALostLeaseWritesTheOutstandingOffUntilTheNextAcknowledgement) {
  OutputWindow w({1000, 2000ms});
  auto t = FlowClock::now();
  w.acknowledge(0, t);
  EXPECT_TRUE(w.delivered(1200, t));
  EXPECT_TRUE(w.still_held(t + 1999ms));
  EXPECT_FALSE(w.still_held(t + 2000ms));  // the page went away
  auto s = w.stats();
  EXPECT_FALSE(s.consumer);
  EXPECT_EQ(s.unacknowledged, 0u);
  EXPECT_EQ(s.leases_lost, 1u);
  // Without a consumer the thread reads on, however much it delivers.
  EXPECT_FALSE(w.delivered(50'000, t + 2001ms));
  // A late acknowledgement of written-off output never goes below nothing, and makes
  // the page a consumer again.
  EXPECT_FALSE(w.acknowledge(60'000, t + 2002ms));
  s = w.stats();
  EXPECT_TRUE(s.consumer);
  EXPECT_EQ(s.unacknowledged, 0u);
  EXPECT_FALSE(w.delivered(999, t + 2003ms));
  EXPECT_TRUE(w.delivered(1, t + 2003ms));
}

// ---- real terminals ----

// A stand-in page: takes the output events in and acknowledges them from a thread of its
// own, as fast as they come or after a delay per chunk; it can stop acknowledging.
class StandInPage : public hm::host::EventSink {
 public:
  explicit StandInPage(bool keep_text) : keep_text_(keep_text), acker_([this] { acknowledge_loop(); }) {}
  ~StandInPage() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    acker_.join();
  }

  void attach(PtyManager* manager, uint32_t id) {
    std::lock_guard lock(mutex_);
    manager_ = manager;
    id_ = id;
  }
  void set_acknowledging(bool on, std::chrono::microseconds delay = 0us) {
    {
      std::lock_guard lock(mutex_);
      acknowledging_ = on;
      delay_ = delay;
    }
    cv_.notify_all();
  }

  std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override {
    std::lock_guard lock(mutex_);
    if (event.rfind("pty-output-", 0) == 0) {
      const auto& text = payload.get_ref<const std::string&>();
      uint64_t units = utf16_length(text);
      received_ += units;
      unacked_chunks_.push_back(units);
      largest_chunk_ = std::max<std::size_t>(largest_chunk_, text.size());
      ++chunks_;
      if (keep_text_) text_ += text;
      cv_.notify_all();
    } else if (event.rfind("pty-exit-", 0) == 0) {
      exited_ = true;
    }
    return std::nullopt;
  }
  std::optional<std::string> emit_to(std::string_view, std::string_view, nlohmann::json) override {
    return std::nullopt;
  }

  uint64_t received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  bool exited() {
    std::lock_guard lock(mutex_);
    return exited_;
  }
  std::string text() {
    std::lock_guard lock(mutex_);
    return text_;
  }
  std::size_t largest_chunk() {
    std::lock_guard lock(mutex_);
    return largest_chunk_;
  }
  std::size_t chunks() {
    std::lock_guard lock(mutex_);
    return chunks_;
  }

 private:
  void acknowledge_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || (acknowledging_ && manager_ && !unacked_chunks_.empty()); });
      if (stop_) return;
      uint64_t units = unacked_chunks_.front();
      unacked_chunks_.pop_front();
      auto delay = delay_;
      auto* manager = manager_;
      uint32_t id = id_;
      lock.unlock();
      if (delay.count() > 0) std::this_thread::sleep_for(delay);  // "drawing" the chunk
      try {
        manager->acknowledge_output(id, units);
      } catch (const PtyError&) {
        // The terminal was closed meanwhile.
      }
      lock.lock();
    }
  }

  const bool keep_text_;
  std::mutex mutex_;
  std::condition_variable cv_;
  PtyManager* manager_ = nullptr;
  uint32_t id_ = 0;
  bool acknowledging_ = false;
  std::chrono::microseconds delay_{0};
  bool stop_ = false;
  std::deque<uint64_t> unacked_chunks_;
  uint64_t received_ = 0;
  std::size_t largest_chunk_ = 0;
  std::size_t chunks_ = 0;
  std::string text_;
  bool exited_ = false;
  std::thread acker_;
};

constexpr uint64_t kLimit = 256 * 1024;
constexpr auto kLease = 600ms;
// What may arrive past the limit: the chunk that crossed it.
constexpr uint64_t kChunkSlack = 64 * 1024 + 4096 + 4;

class OutputFlow : public ::testing::Test {
 protected:
  OutputFlow()
      : home_env_("HOME", home_.path().string()),
        manager_(std::make_shared<PtyManager>(PtyManager::Options{300ms, {kLimit, kLease}})) {
    control_ = std::make_shared<hm::control::ControlState>(&app_, home_.path() / ".harrowmint", "token", "instance",
                                                           manager_);
  }
  ~OutputFlow() override {
    manager_->close_all();
    EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 0; }, 5000ms)) << "terminal threads left running";
  }

  // The page outlives the terminal threads (the destructor waits for them first).
  StandInPage& make_page(bool keep_text) {
    page_ = std::make_unique<StandInPage>(keep_text);
    return *page_;
  }

  void spawn(StandInPage& page, const std::string& shell) {
    page.attach(manager_.get(), 0);
    SpawnOptions options;
    options.shell = shell;
    manager_->spawn_pty_session(page, control_, 0, 80, 24, options);
  }
  PtyOutputFlow flow() { return manager_->output_flow(0).value_or(PtyOutputFlow{}); }

  // Waits until the terminal's thread is held and nothing more arrives for a while.
  bool settles_held(StandInPage& page) {
    if (!wait_until([&] { return flow().window.held; }, 5000ms)) return false;
    uint64_t before = page.received();
    std::this_thread::sleep_for(kLease / 3);
    return flow().window.held && page.received() == before;
  }

  TempDir home_;
  ScopedEnv home_env_;
  testing::FakeApp app_;
  std::shared_ptr<PtyManager> manager_;
  std::shared_ptr<hm::control::ControlState> control_;
  std::unique_ptr<StandInPage> page_;
};

TEST_F(OutputFlow, AFloodIsHeldWhileUnacknowledgedAndGoesOnWhenThePageGoesAway) {
  StandInPage& page = make_page(false);
  spawn(page, "yes");
  // No page has acknowledged anything: the flood is read freely.
  ASSERT_TRUE(wait_until([&] { return page.received() > 4 * kLimit; }));
  EXPECT_FALSE(flow().window.consumer);

  // The page acknowledges a little and then nothing: everything it got before counts, so
  // reading stops at once.
  manager_->acknowledge_output(0, 1);
  ASSERT_TRUE(settles_held(page)) << flow().window.unacknowledged;
  auto held = flow();
  EXPECT_TRUE(held.window.consumer);
  EXPECT_EQ(held.window.delivered, page.received());
  EXPECT_EQ(held.window.unacknowledged, held.window.delivered - 1);

  // Acknowledging what arrived lets it read again, and from then on it is held within
  // one chunk past the limit.
  page.set_acknowledging(true);
  ASSERT_TRUE(wait_until([&] { return page.received() > held.window.delivered + 8 * kLimit; }));
  page.set_acknowledging(false);
  ASSERT_TRUE(settles_held(page));
  auto again = flow();
  EXPECT_GT(again.window.holds, held.window.holds);
  EXPECT_LE(again.window.unacknowledged, kLimit + kChunkSlack);

  // Nothing acknowledged for a whole lease: the page is taken for gone and the terminal
  // reads on without limit.
  ASSERT_TRUE(wait_until([&] { return flow().window.leases_lost == 1; }, 3 * kLease));
  uint64_t at_loss = page.received();
  ASSERT_TRUE(wait_until([&] { return page.received() > at_loss + 4 * kLimit; }));
  EXPECT_FALSE(flow().window.consumer);

  // Closing a held terminal ends it as usual (the destructor checks the thread ends).
  manager_->acknowledge_output(0, 1);
  ASSERT_TRUE(settles_held(page));
  manager_->close_all();
  EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 0; }, 3000ms));
}

TEST_F(OutputFlow, EveryByteArrivesInOrderInLargeChunksAndIsAcknowledged) {
  // A slow page (10 ms per chunk) so that the window holds the terminal again and again.
  StandInPage& page = make_page(true);
  page.set_acknowledging(true, 10000us);
  spawn(page, "seq 1 300000");
  ASSERT_TRUE(wait_until([&] { return page.exited(); }, 60000ms));

  std::ostringstream expected;
  for (int i = 1; i <= 300000; ++i) expected << i << "\r\n";
  std::string text = page.text();
  ASSERT_EQ(text.size(), expected.str().size());
  EXPECT_TRUE(text == expected.str()) << "the output differs from seq's";
  // Coalesced: far fewer chunks than 4 KiB reads, none beyond the chunk size.
  EXPECT_GT(page.largest_chunk(), 16u * 1024);
  EXPECT_LE(page.largest_chunk(), kChunkSlack);
  EXPECT_LT(page.chunks(), text.size() / 4096);
  // Every byte read was delivered and acknowledged, and the page was slow enough to hold it.
  ASSERT_TRUE(wait_until([&] { return flow().window.acknowledged == flow().window.delivered; }));
  auto f = flow();
  EXPECT_EQ(f.bytes_read, text.size());
  EXPECT_EQ(f.window.delivered, text.size());
  EXPECT_EQ(f.window.unacknowledged, 0u);
  EXPECT_GT(f.window.holds, 0u) << page.chunks() << " chunks, largest " << page.largest_chunk();
}

TEST_F(OutputFlow, AHeldTerminalWhosePageWentAwayFinishesItsOutputAndExits) {
  StandInPage& page = make_page(true);
  spawn(page, "head -c 2000000 /dev/zero | tr '\\0' x; printf '=END='");
  ASSERT_TRUE(wait_until([&] { return page.received() > 0; }));
  manager_->acknowledge_output(0, 1);  // the page acknowledges once, then goes away
  ASSERT_TRUE(wait_until([&] { return flow().window.held || page.exited(); }, 5000ms));
  ASSERT_TRUE(wait_until([&] { return page.exited(); }, 10000ms));
  std::string text = page.text();
  EXPECT_EQ(text.size(), 2000000u + 5);
  EXPECT_EQ(text.substr(text.size() - 5), "=END=");
  EXPECT_EQ(text.find_first_not_of('x'), 2000000u);
}

TEST_F(OutputFlow, AShortLineIsOneChunkHandedOnAtOnce) {
  StandInPage& page = make_page(true);
  spawn(page, "printf 'one line\\n'; sleep 5");
  ASSERT_TRUE(wait_until([&] { return page.chunks() > 0; }));
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(page.chunks(), 1u);
  EXPECT_EQ(page.text(), "one line\r\n");
}

class OutputFlowCommand : public testing::PtyTest {};

TEST_F(OutputFlowCommand, AcknowledgementOfAnUnknownTerminalOrWithABadLength) {
  auto a = call("acknowledge_pty_output", {{"id", 7}, {"length", 10}});
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(a.error, "PTY not found");
  spawn(0, "/bin/sh");
  EXPECT_TRUE(call("acknowledge_pty_output", {{"id", 0}, {"length", 10}}).ok);
  EXPECT_TRUE(manager_->output_flow(0)->window.consumer);
  EXPECT_FALSE(call("acknowledge_pty_output", {{"id", 0}, {"length", -1}}).ok);
  EXPECT_FALSE(call("acknowledge_pty_output", {{"id", 0}}).ok);
}

}  // namespace
}  // namespace hm::pty
