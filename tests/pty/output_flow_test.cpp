// The acknowledgement window between a terminal's thread and the page: the window's
// rules on their own, then real floods on real PTYs with a stand-in page that
// acknowledges what it got (or stops doing so, as a page that went away does).

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <sstream>
#include <thread>

#include "pty/kept_output.h"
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

TEST(OutputWindowRules, HoldsFromTheFirstByteAtTheLimitAndResumesAtHalf) {
  OutputWindow w({1000});
  // No acknowledgement has come yet, and none is needed for the window to apply.
  EXPECT_FALSE(w.delivered(999, true));
  EXPECT_TRUE(w.delivered(1, true));  // 1,000 unacknowledged: held
  EXPECT_TRUE(w.still_held());
  EXPECT_FALSE(w.acknowledge(499));  // 501 left: still held
  EXPECT_TRUE(w.still_held());
  EXPECT_TRUE(w.acknowledge(1));  // half: wake the thread
  EXPECT_FALSE(w.still_held());
  // Counted without holding (a tail that goes anyway).
  EXPECT_FALSE(w.delivered(5000, false));
  EXPECT_FALSE(w.still_held());
  EXPECT_TRUE(w.acknowledge(5500));  // nothing left: wake a thread that waits to send
  auto s = w.stats();
  EXPECT_EQ(s.delivered, 6000u);
  EXPECT_EQ(s.acknowledged, 6000u);
  EXPECT_EQ(s.unacknowledged, 0u);
  EXPECT_EQ(s.holds, 1u);
  EXPECT_FALSE(s.held);
}

TEST(OutputWindowRules, OnlyThePagesGoingWritesTheOutstandingOff) {
  OutputWindow w({1000});
  EXPECT_TRUE(w.delivered(1200, true));
  EXPECT_TRUE(w.still_held());  // however long: no timer lifts it
  w.write_off();
  auto s = w.stats();
  EXPECT_EQ(s.unacknowledged, 0u);
  EXPECT_EQ(s.write_offs, 1u);
  EXPECT_FALSE(s.held);
  // A late acknowledgement of written-off output never goes below nothing.
  EXPECT_TRUE(w.acknowledge(60'000));
  EXPECT_EQ(w.stats().unacknowledged, 0u);
  EXPECT_FALSE(w.delivered(999, true));
  EXPECT_TRUE(w.delivered(1, true));
}

// ---- what a parked terminal keeps ----

std::string lines(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += std::to_string(i) + "\r\n";
  return text;
}

TEST(KeptOutput, TheScreenKeepsTheNewestOutputFromALineStart) {
  KeptScreen kept(1000);
  ScreenModes shown;
  kept.start(shown);
  EXPECT_TRUE(kept.empty());
  kept.add("short\r\n");
  EXPECT_EQ(kept.take(), "short\r\n");  // nothing gave way: exactly what came
  EXPECT_TRUE(kept.empty());

  kept.start(shown);
  std::string all = lines(1, 2000);
  for (std::size_t at = 0; at < all.size(); at += 333) kept.add(all.substr(at, 333));
  std::string replay = kept.take();
  EXPECT_LE(replay.size(), 1000u);
  EXPECT_GT(replay.size(), 900u);
  EXPECT_EQ(all.substr(all.size() - replay.size()), replay);  // the newest part, unchanged
  EXPECT_EQ(all[all.size() - replay.size() - 1], '\n');       // from a line start
  EXPECT_GT(kept.dropped(), 0u);
}

// The modes that the output which gave way set reach the screen before what is kept.
TEST(KeptOutput, TheScreenIsToldTheModesOfWhatGaveWay) {
  struct Case {
    const char* what;
    std::string before_parking;  // what the screen was given
    std::string dropped;         // output that gives way
    std::string expected_prefix;
  };
  const std::string filler = lines(1, 400);  // far more than kept: all of it gives way
  const Case cases[] = {
      {"nothing set", "", filler, ""},
      {"the alternate screen entered", "", "\x1b[?1049h" + filler, "\x1b[?1049h"},
      {"entered and left again", "", "\x1b[?1049h" + filler + "\x1b[?1049l", ""},
      {"left, the screen being on it", "\x1b[?1049h", filler + "\x1b[?1049l", "\x1b[?1049l"},
      {"cursor keys, keypad, mouse, bracketed paste", "\x1b[?2004h",
       "\x1b[?1h\x1b=\x1b[?1000;1006h" + filler + "\x1b[?2004l", "\x1b[?1h\x1b[?1000h\x1b[?1006h\x1b[?2004l\x1b="},
      {"the cursor hidden, autowrap off (both start set)", "", "\x1b[?25l\x1b[?7l" + filler, "\x1b[?7l\x1b[?25l"},
      {"a scroll region", "", "\x1b[2;20r" + filler, "\x1b" "7\x1b[2;20r\x1b" "8"},
      {"a full reset after the alternate screen", "\x1b[?1049h\x1b[?1h", filler + "\x1b" "c\x1b[?2004h" + filler,
       "\x1b" "c\x1b[?2004h"},
      {"a sequence split between chunks", "", std::string("\x1b[?10") + "49h" + filler, "\x1b[?1049h"},
      {"colours and other sequences are no modes", "", "\x1b[1;31m\x1b[>4;1m\x1b[2J\x1b]0;title\x07" + filler, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenModes shown;
    shown.feed(c.before_parking);
    KeptScreen kept(200);
    kept.start(shown);
    // In two pieces, so a sequence may be split between them.
    std::size_t half = c.dropped.size() / 2;
    if (std::string(c.what) == "a sequence split between chunks") half = 5;
    kept.add(c.dropped.substr(0, half));
    kept.add(c.dropped.substr(half));
    kept.add(filler);  // the end of what is dropped gives way too
    kept.add(lines(7001, 7010));
    std::string replay = kept.take();
    EXPECT_EQ(replay.substr(0, c.expected_prefix.size()), c.expected_prefix);
    std::string rest = replay.substr(c.expected_prefix.size());
    EXPECT_TRUE(rest.size() <= 200 && rest.find("\x1b") == std::string::npos) << rest;
    EXPECT_EQ(rest.substr(rest.size() - 6), "7010\r\n");
  }
}

TEST(KeptOutput, TheTailKeepsTheNewestUnitsAndCountsTheRest) {
  KeptTail tail(10);
  EXPECT_TRUE(tail.empty());
  tail.add("abc");
  auto first = tail.take();
  EXPECT_EQ(first.text, "abc");
  EXPECT_EQ(first.skipped, 0u);
  EXPECT_TRUE(tail.empty());
  // 26 units, then é: the newest 10 stay.
  tail.add("abcdefghijklmnopqrstuvwxyz");
  tail.add("\xC3\xA9");
  auto taken = tail.take();
  EXPECT_EQ(taken.text, "rstuvwxyz\xC3\xA9");
  EXPECT_EQ(taken.skipped, 17u);
  // An emoji (two units) where the cut falls: it goes whole, never half of it.
  tail.add("abc\xF0\x9F\x98\x80" "defghijkl");
  taken = tail.take();
  EXPECT_EQ(taken.text, "defghijkl");
  EXPECT_EQ(taken.skipped, 5u);
}

// ---- real terminals ----

// A stand-in page: takes the events in and acknowledges them from a thread of its own, as
// fast as they come or after a delay per chunk; it can stop acknowledging (a stalled page).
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
    } else if (event.rfind("pty-tail-", 0) == 0) {
      const auto& text = payload.at("text").get_ref<const std::string&>();
      tail_units_ += utf16_length(text) + payload.at("skipped").get<uint64_t>();
      ++tails_;
      unacked_chunks_.push_back(utf16_length(text));
    } else if (event.rfind("pty-replay-", 0) == 0) {
      const auto& text = payload.at("text").get_ref<const std::string&>();
      replays_.push_back(text);
      unacked_chunks_.push_back(utf16_length(text));
    } else if (event.rfind("pty-exit-", 0) == 0) {
      exited_ = true;
    }
    cv_.notify_all();
    return std::nullopt;
  }
  std::optional<std::string> emit_to(std::string_view, std::string_view, nlohmann::json) override {
    return std::nullopt;
  }

  uint64_t received() { return locked(received_); }
  bool exited() { return locked(exited_); }
  std::string text() { return locked(text_); }
  std::size_t largest_chunk() { return locked(largest_chunk_); }
  std::size_t chunks() { return locked(chunks_); }
  // Units the tails accounted for (sent and left out), and how many tails came.
  uint64_t tail_units() { return locked(tail_units_); }
  std::size_t tails() { return locked(tails_); }
  std::vector<std::string> replays() { return locked(replays_); }

 private:
  template <typename T>
  T locked(const T& value) {
    std::lock_guard lock(mutex_);
    return value;
  }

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
  uint64_t tail_units_ = 0;
  std::size_t tails_ = 0;
  std::vector<std::string> replays_;
  bool exited_ = false;
  std::thread acker_;
};

constexpr uint64_t kLimit = 256 * 1024;
// What may arrive past the limit: the chunk that crossed it.
constexpr uint64_t kChunkSlack = 64 * 1024 + 4096 + 4;

class OutputFlow : public ::testing::Test {
 protected:
  OutputFlow()
      : home_env_("HOME", home_.path().string()),
        manager_(std::make_shared<PtyManager>(PtyManager::Options{300ms, {kLimit}})) {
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
    options.consumer = "main";
    manager_->spawn_pty_session(page, control_, 0, 80, 24, options);
  }
  PtyOutputFlow flow() { return manager_->output_flow(0).value_or(PtyOutputFlow{}); }
  std::string record() { return control_->session.output(0).value_or(""); }

  // Waits until the terminal's thread is held and nothing more arrives for a while.
  bool settles_held(StandInPage& page) {
    if (!wait_until([&] { return flow().window.held; }, 5000ms)) return false;
    uint64_t before = page.received();
    std::this_thread::sleep_for(200ms);
    return flow().window.held && page.received() == before;
  }

  TempDir home_;
  ScopedEnv home_env_;
  testing::FakeApp app_;
  std::shared_ptr<PtyManager> manager_;
  std::shared_ptr<hm::control::ControlState> control_;
  std::unique_ptr<StandInPage> page_;
};

TEST_F(OutputFlow, AFloodIsHeldFromItsFirstByteAndOnlyThePagesGoingLetsItRead) {
  StandInPage& page = make_page(false);
  spawn(page, "yes");
  // The page has acknowledged nothing, ever: the thread is held at the limit at once.
  ASSERT_TRUE(settles_held(page)) << flow().window.unacknowledged;
  auto held = flow();
  EXPECT_EQ(held.window.delivered, page.received());
  EXPECT_LE(held.window.unacknowledged, kLimit + kChunkSlack);
  // A stalled page, however long (past the 2 s a lease used to give it): nothing more is read.
  uint64_t read = held.bytes_read;
  std::this_thread::sleep_for(2500ms);
  EXPECT_TRUE(flow().window.held);
  EXPECT_EQ(page.received(), held.window.delivered);
  EXPECT_LE(flow().bytes_read, read + 64 * 1024) << "read on while held";

  // Acknowledging what arrived lets it read again, and it is held again within one chunk
  // past the limit.
  page.set_acknowledging(true);
  ASSERT_TRUE(wait_until([&] { return page.received() > held.window.delivered + 8 * kLimit; }));
  page.set_acknowledging(false);
  ASSERT_TRUE(settles_held(page));
  auto again = flow();
  EXPECT_GT(again.window.holds, held.window.holds);
  EXPECT_LE(again.window.unacknowledged, kLimit + kChunkSlack);

  // Another window's page going changes nothing; its own page's going releases it: the
  // unacknowledged output is written off, and the flood is read on into the record only.
  EXPECT_EQ(manager_->release_consumer("settings"), 0);
  EXPECT_EQ(manager_->release_consumer("main"), 1);
  ASSERT_TRUE(wait_until([&] { return flow().mode == OutputMode::released; }));
  uint64_t at_release = flow().bytes_read;
  ASSERT_TRUE(wait_until([&] { return flow().bytes_read > at_release + 8 * kLimit; }));
  auto released = flow();
  EXPECT_EQ(released.window.write_offs, 1u);
  EXPECT_EQ(released.window.unacknowledged, 0u);
  EXPECT_EQ(page.received(), again.window.delivered) << "events sent to a page that went";
  EXPECT_EQ(page.tails(), 0u);

  // A page taking it again (showing it) gets what was kept, and the window holds again.
  manager_->show_output(0, true, "main");
  ASSERT_TRUE(wait_until([&] { return page.replays().size() == 1; }));
  ASSERT_TRUE(settles_held(page));
  EXPECT_EQ(flow().mode, OutputMode::shown);
  EXPECT_LE(page.replays()[0].size(), 1u << 20);
}

TEST_F(OutputFlow, EveryByteArrivesInOrderInLargeChunksAndIsAcknowledged) {
  // A page that acknowledges nothing until the window has held the terminal (however slowly
  // seq writes on a busy machine), then a slow one (10 ms per chunk).
  StandInPage& page = make_page(true);
  page.set_acknowledging(false);
  spawn(page, "seq 1 300000");
  ASSERT_TRUE(settles_held(page));
  page.set_acknowledging(true, 10000us);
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

TEST_F(OutputFlow, AHeldTerminalWhosePageWentFinishesItsOutputAndExits) {
  StandInPage& page = make_page(true);
  spawn(page, "head -c 2000000 /dev/zero | tr '\\0' x; printf '=END='");
  ASSERT_TRUE(settles_held(page));
  manager_->release_consumer("main");
  ASSERT_TRUE(wait_until([&] { return page.exited(); }, 10000ms));
  // Everything was read; the record has the end.
  EXPECT_EQ(flow().bytes_read, 2000000u + 5);
  EXPECT_EQ(page.text().find_first_not_of('x'), std::string::npos);
}

TEST_F(OutputFlow, AParkedTerminalReadsOnKeepsBoundedPartsAndReplaysThemWhenShown) {
  StandInPage& page = make_page(true);
  page.set_acknowledging(true);
  // Cursor keys and keypad in application mode, then far more output than is kept.
  spawn(page, "read go; printf '\\033[?1h\\033='; seq 1 600000; printf '=PARKED-END=\\n'; read stay");
  manager_->show_output(0, false, "main");
  ASSERT_TRUE(wait_until([&] { return flow().mode == OutputMode::parked; }));
  uint64_t shown_before = page.received();
  // Stalled, as a page whose tab is hidden may be: the parked terminal still reads at full speed.
  page.set_acknowledging(false);
  ASSERT_TRUE(manager_->write_pty(0, "go\n") == std::nullopt);
  ASSERT_TRUE(wait_until([&] { return record().find("=PARKED-END=") != std::string::npos; }, 30000ms))
      << record().substr(record().size() > 200 ? record().size() - 200 : 0);
  EXPECT_EQ(page.received(), shown_before) << "screen output sent while parked";
  EXPECT_LE(page.tails(), 1u) << "more than one tail unacknowledged";
  EXPECT_LE(flow().window.unacknowledged, 100'000u);
  page.set_acknowledging(true);
  // The tails account for every unit read while parked (sent, or left out and counted).
  uint64_t expected_units = 0;
  {
    std::ostringstream all;
    all << "go\r\n\033[?1h\033=";
    for (int i = 1; i <= 600000; ++i) all << i << "\r\n";
    all << "=PARKED-END=\r\n";
    expected_units = all.str().size();
  }
  ASSERT_TRUE(wait_until([&] { return page.tail_units() >= expected_units - 8; }, 5000ms)) << page.tail_units();
  EXPECT_LE(page.tail_units(), expected_units);

  // Shown again: the modes that gave way, then the newest output from a line start.
  manager_->show_output(0, true, "main");
  ASSERT_TRUE(wait_until([&] { return page.replays().size() == 1; }));
  std::string replay = page.replays()[0];
  EXPECT_EQ(replay.substr(0, 7), "\x1b[?1h\x1b=");
  std::string kept = replay.substr(7);
  EXPECT_LE(kept.size(), 1u << 20);
  EXPECT_GT(kept.size(), 512u * 1024);
  EXPECT_NE(kept.find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(kept.substr(kept.size() - 14), "=PARKED-END=\r\n");
  // It starts with a whole line: the number after the one before it.
  std::size_t first_end = kept.find("\r\n");
  unsigned long first = std::stoul(kept.substr(0, first_end));
  EXPECT_EQ(kept.find(std::to_string(first + 1) + "\r\n"), first_end + 2);
  EXPECT_GT(flow().kept_dropped, 0u);
  EXPECT_EQ(flow().mode, OutputMode::shown);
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
  EXPECT_FALSE(call("acknowledge_pty_output", {{"id", 0}, {"length", -1}}).ok);
  EXPECT_FALSE(call("acknowledge_pty_output", {{"id", 0}}).ok);
}

TEST_F(OutputFlowCommand, ShowingOutputNamesTheCallingPageAsTheConsumer) {
  auto unknown = call("show_pty_output", {{"id", 7}, {"shown", false}});
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "PTY not found");
  spawn(0, "/bin/sh");
  EXPECT_EQ(manager_->output_flow(0)->consumer, "main");  // the spawning window
  EXPECT_TRUE(call("show_pty_output", {{"id", 0}, {"shown", false}}, "other").ok);
  EXPECT_TRUE(wait_until([&] { return manager_->output_flow(0)->mode == OutputMode::parked; }));
  EXPECT_EQ(manager_->output_flow(0)->consumer, "other");
  EXPECT_EQ(manager_->release_consumer("main"), 0);
  EXPECT_FALSE(call("show_pty_output", {{"id", 0}}).ok);
}

}  // namespace
}  // namespace hm::pty
