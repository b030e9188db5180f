// Readers of the request parts outside the body, and how telemetry is gathered into deliveries.

#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <mutex>
#include <thread>

#include "control_api/http_readers.h"
#include "control_api/telemetry.h"
#include "host/event_sink.h"

namespace hm::test {
namespace {

namespace api = hm::control_api;

// An empty error in a case means that the query must be accepted and its three fields compared.
// Otherwise the reader must return exactly that error text.
TEST(ReadQuery, Table) {
  struct Case {
    std::string query;
    std::optional<uint64_t> chars, lines;
    std::optional<std::string> from;
    std::string error;
  };
  // Values are decoded before they are parsed: %2B12 becomes "+12", whose sign is allowed, while
  // +12 becomes " 12" and fails on the space. A key without "=" counts as present with an empty
  // value, which is fine for from but not for a number. 18446744073709551615 is the largest
  // uint64_t, and one more is an overflow. In chars=x&chars=300 the bad digit is reported, not the
  // duplicate, because the first value is parsed before the second key is reached.
  const std::vector<Case> cases = {
      {"", {}, {}, {}, ""},
      {"from=top&foo=1", {}, {}, "top", ""},
      {"chars=%2B12", 12, {}, {}, ""},
      {"chars=+12", {}, {}, {}, "invalid digit found in string"},  // '+' is a space in a query
      {"&&lines=3&", {}, 3, {}, ""},
      {"from", {}, {}, "", ""},
      {"from=a+b%20c%zz", {}, {}, "a b c%zz", ""},
      {"from=%FF", {}, {}, "\xEF\xBF\xBD", ""},
      {"ch%61rs=18446744073709551615", UINT64_MAX, {}, {}, ""},
      {"chars=18446744073709551616", {}, {}, {}, "number too large to fit in target type"},
      {"chars=200&chars=300", {}, {}, {}, "duplicate field `chars`"},
      {"chars=x&chars=300", {}, {}, {}, "invalid digit found in string"},
      {"from=a&from=b", {}, {}, {}, "duplicate field `from`"},
      {"lines=", {}, {}, {}, "cannot parse integer from empty string"},
      {"lines", {}, {}, {}, "cannot parse integer from empty string"},
      {"lines=%2B", {}, {}, {}, "invalid digit found in string"},
      {"lines=-1", {}, {}, {}, "invalid digit found in string"},
      {"lines=1.5", {}, {}, {}, "invalid digit found in string"},
  };
  for (const auto& c : cases) {
    auto read = api::read_tab_read_query(c.query);
    if (!c.error.empty()) {
      ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.query;
      EXPECT_EQ(std::get<std::string>(read), c.error) << c.query;
      // A refusal carries no query, so there are no fields to compare.
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<api::ControlReadQuery>(read)) << c.query << ": " << std::get<std::string>(read);
    const auto& q = std::get<api::ControlReadQuery>(read);
    // These compare optionals, so an absent field differs from 0 and from an empty string.
    EXPECT_EQ(q.chars, c.chars) << c.query;
    EXPECT_EQ(q.lines, c.lines) << c.query;
    EXPECT_EQ(q.from, c.from) << c.query;
  }
}

TEST(ContentType, Table) {
  // Case does not matter, parameters may follow, a +json suffix counts as JSON, and a trailing
  // space or semicolon is tolerated.
  for (const char* yes : {"application/json", "Application/JSON", "application/json; charset=utf-8",
                          "application/json;charset=\"utf-8\"", "application/vnd.api+json", "application/json ",
                          "application/json;"}) {
    EXPECT_TRUE(api::is_json_content_type(yes)) << yes;
  }
  // Refused are a parameter without a value, a +json suffix with nothing before it, text after the
  // type without a semicolon, non-ASCII bytes, and a JSON type that appears only inside a
  // parameter.
  for (const char* no : {"", "text/json", "application/jsonx", "application/+json", "application", "application/",
                         "json", "application/json; charset", "application/json x", "application/json\xC3\xA9",
                         "text/plain; a=application/json"}) {
    EXPECT_FALSE(api::is_json_content_type(no)) << no;
  }
}

TEST(SelectorSegment, DecodingAndUtf8) {
  EXPECT_EQ(std::get<std::string>(api::read_selector_segment("My%20Tab")), "My Tab");
  // In a path "+" stays a plus, unlike in a query, and an encoded slash becomes part of the
  // segment instead of splitting it.
  EXPECT_EQ(std::get<std::string>(api::read_selector_segment("a+b%2Fc")), "a+b/c");
  // Broken escapes such as %zz and the cut-off %4 are kept as they stand.
  EXPECT_EQ(std::get<std::string>(api::read_selector_segment("%C3%89%zz%4")), "\xC3\x89%zz%4");
  // C3 opens a two-byte sequence that never ends. A path segment with invalid UTF-8 is refused,
  // where the query reader puts in a replacement character.
  EXPECT_TRUE(std::holds_alternative<api::PathRefusal>(api::read_selector_segment("%C3")));
  EXPECT_TRUE(std::holds_alternative<api::PathRefusal>(api::read_selector_segment("%ED%A0%80")));  // a surrogate
}

TEST(Utf8Lossy, ReplacesEachInvalidSequence) {
  // The literal is split because a hex escape takes every hex digit that follows, so "\xFFb" would
  // be read as one escape. EF BF BD is the UTF-8 form of U+FFFD.
  EXPECT_EQ(api::utf8_lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(api::utf8_lossy("\xE2\x82"), "\xEF\xBF\xBD");  // a cut-off sequence is one replacement
  EXPECT_EQ(api::utf8_lossy("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST(Telemetry, ManyEventsGoInOneDeliveryNewestKeptEqualNeighboursCounted) {
  boost::asio::io_context io;  // not running yet: everything waits for one delivery
  hm::host::RecordingEventSink sink;
  api::TelemetrySender sender(sink, io.get_executor(), 400);
  // Each event has a different tabCount, so none merges with its neighbour and each takes one of
  // the 400 places.
  for (int i = 0; i < 1000; ++i) sender.emit("control_cli_tabs", {{"tabCount", i}});
  // These five are equal neighbours and share one entry with count 5.
  for (int i = 0; i < 5; ++i) sender.emit("control_cli_status", {{"tabCount", 2}});
  sender.emit("control_cli_key", {});
  // pending() counts events, not entries, so the merged status entry adds 5 and the total is 404.
  EXPECT_EQ(sender.pending(), 400u + 5 - 2 + 1);  // 398 tab events, 5 status events, 1 key
  // 1000 tab entries, one status entry and one key entry make 1002. With room for 400, the oldest
  // 602 are dropped, which are the tab events 0 to 601.
  EXPECT_EQ(sender.dropped(), 602u);
  // Runs the waiting delivery on this thread and returns when no work is left.
  io.run();
  auto events = sink.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].label, "main");
  EXPECT_EQ(events[0].name, "harrowmint:control-telemetry");
  const auto& delivery = events[0].payload;
  EXPECT_EQ(delivery["dropped"], 602);
  ASSERT_EQ(delivery["events"].size(), 400u);
  // The first entry kept is tab event 602. The surface property was not passed to emit; the sender
  // adds it.
  EXPECT_EQ(delivery["events"][0], (nlohmann::json{{"name", "control_cli_tabs"},
                                                   {"props", {{"surface", "control-cli"}, {"tabCount", 602}}},
                                                   {"count", 1}}));
  EXPECT_EQ(delivery["events"][398], (nlohmann::json{{"name", "control_cli_status"},
                                                     {"props", {{"surface", "control-cli"}, {"tabCount", 2}}},
                                                     {"count", 5}}));
  EXPECT_EQ(delivery["events"][399]["count"], 1);
  EXPECT_EQ(sender.pending(), 0u);

  // Unpacking repeats an entry as often as its count says. The 398 tab events fill places 0 to
  // 397, the status events 398 to 402, and the key event comes last at 403.
  auto unpacked = api::unpack_telemetry_delivery(delivery);
  ASSERT_EQ(unpacked.size(), 398u + 5 + 1);
  EXPECT_EQ(unpacked[398], unpacked[402]);
  EXPECT_EQ(unpacked.back(), (nlohmann::json{{"name", "control_cli_key"}, {"props", {{"surface", "control-cli"}}}}));
  // The limit counts single events from the newest end: two of the five status events and the key
  // event.
  auto newest = api::unpack_telemetry_delivery(delivery, 3);
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(newest[0]["name"], "control_cli_status");
  EXPECT_EQ(newest[2]["name"], "control_cli_key");
}

// Records when each delivery arrives.
class TimedSink : public hm::host::EventSink {
 public:
  std::optional<std::string> emit(std::string_view, nlohmann::json) override { return std::nullopt; }
  std::optional<std::string> emit_to(std::string_view, std::string_view, nlohmann::json payload) override {
    std::lock_guard lock(mutex);
    times.push_back(std::chrono::steady_clock::now());
    // Dropped events are added to the delivered ones, so the total can be compared with the number
    // sent. A merged entry adds its full count.
    events += payload["dropped"].get<size_t>();
    for (const auto& e : payload["events"]) events += e["count"].get<size_t>();
    return std::nullopt;
  }
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> times;
  size_t events = 0;
};

// An io_context run on a thread of its own until the test ends (its work done first).
struct RunningIo {
  boost::asio::io_context io;
  // Without this guard run() would return at once for lack of work. The members are initialised in
  // order, so the context and the guard exist before the thread starts.
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work = boost::asio::make_work_guard(io);
  std::thread runner{[this] { io.run(); }};
  void finish() {
    // Releasing the guard lets run() return once the queued work is done. The joinable check makes
    // a second call, from the destructor, do nothing.
    work.reset();
    if (runner.joinable()) runner.join();
  }
  ~RunningIo() { finish(); }
};

TEST(Telemetry, AStreamOfEventsIsDeliveredAtMostOncePerIntervalAndNoneIsLost) {
  RunningIo running;
  auto& io = running.io;
  TimedSink sink;
  constexpr auto interval = std::chrono::milliseconds(100);
  api::TelemetrySender sender(sink, io.get_executor(), 50, interval);
  size_t sent = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(700);
  while (std::chrono::steady_clock::now() < end) {
    // The value cycles from 0 to 6, so neighbours always differ and never merge. The queue of 50
    // can therefore overflow, and the count of dropped events is tested too.
    sender.emit("control_cli_send", {{"bytesSent", sent % 7}});
    ++sent;
  }
  for (int i = 0; i < 400 && sender.pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  running.finish();
  EXPECT_EQ(sender.pending(), 0u);
  std::lock_guard lock(sink.mutex);
  EXPECT_EQ(sink.events, sent) << "every event is delivered or counted as dropped";
  // With fewer than two deliveries the loop below would have no gap to check.
  ASSERT_GE(sink.times.size(), 2u);
  // Sending for 700 ms at one delivery per 100 ms gives about eight, and one more is allowed for
  // the rest.
  EXPECT_LE(sink.times.size(), 9u);
  for (size_t i = 1; i < sink.times.size(); ++i)
    EXPECT_GE(sink.times[i] - sink.times[i - 1], interval - std::chrono::milliseconds(2)) << "delivery " << i;
}

// A page that runs a delivery only when the test says so.
class HeldSink : public hm::host::EventSink {
 public:
  std::optional<std::string> emit(std::string_view, nlohmann::json) override { return std::nullopt; }
  std::optional<std::string> emit_to(std::string_view, std::string_view, nlohmann::json) override { return std::nullopt; }
  std::optional<std::string> emit_to_then(std::string_view, std::string_view, nlohmann::json payload,
                                          std::function<void()> handled) override {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (const auto& e : payload["events"]) n += e["count"].get<size_t>();
    counts.push_back(n);
    times.push_back(std::chrono::steady_clock::now());
    // Calling this function tells the sender that the page has run the delivery. Until then it is
    // kept here, in order of arrival.
    held.push_back(std::move(handled));
    return std::nullopt;
  }
  size_t deliveries() {
    std::lock_guard lock(mutex);
    return counts.size();
  }
  void run_oldest() {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex);
      // The function is taken out under the lock but called after its release, since it may lead
      // to a new delivery that needs the same mutex. at() throws if no delivery is waiting.
      fn = std::move(held.at(ran++));
    }
    fn();
  }
  bool wait_for(size_t n, std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (deliveries() < n && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Counts once more, so a delivery that arrives right at the deadline is still accepted.
    return deliveries() >= n;
  }
  std::mutex mutex;
  std::vector<size_t> counts;
  std::vector<std::chrono::steady_clock::time_point> times;
  std::vector<std::function<void()>> held;
  size_t ran = 0;
};

TEST(Telemetry, TheNextDeliveryWaitsUntilThePageHasRunThePreviousOneOrItsTimeIsUp) {
  RunningIo running;
  auto& io = running.io;
  {
    HeldSink page;
    // The answer limit of 60 seconds is far longer than the test, so only run_oldest can let the
    // second delivery go.
    api::TelemetrySender sender(page, io.get_executor(), 400, std::chrono::milliseconds(10), std::chrono::seconds(60));
    sender.emit("control_cli_status", {{"tabCount", 1}});
    ASSERT_TRUE(page.wait_for(1));
    // 500 events exceed the 400 places, but they are equal neighbours and take up one entry, so
    // none is dropped.
    for (int i = 0; i < 500; ++i) sender.emit("control_cli_status", {{"tabCount", 1}});
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // fifteen intervals
    EXPECT_EQ(page.deliveries(), 1u) << "a page that has not run a delivery gets no other";
    page.run_oldest();
    ASSERT_TRUE(page.wait_for(2));
    EXPECT_EQ(page.counts, (std::vector<size_t>{1, 500})) << "the events that waited go in one delivery";
    EXPECT_GE(page.times[1] - page.times[0], std::chrono::milliseconds(150));
    // Answers the second delivery too, so none is still open when the sender goes out of scope.
    page.run_oldest();
  }
  {
    // A page that never answers: a delivery counts as run once its time is up.
    HeldSink page;
    constexpr auto limit = std::chrono::milliseconds(300);
    api::TelemetrySender sender(page, io.get_executor(), 400, std::chrono::milliseconds(10), limit);
    sender.emit("control_cli_tabs", {{"tabCount", 1}});
    ASSERT_TRUE(page.wait_for(1));
    // Nobody calls run_oldest in this part, so this event can leave only when the 300 ms limit on
    // the first delivery has passed.
    sender.emit("control_cli_key", {});
    ASSERT_TRUE(page.wait_for(2));
    // The gap must reach the answer limit, not just the 10 ms interval.
    EXPECT_GE(page.times[1] - page.times[0], limit);
    EXPECT_EQ(sender.pending(), 0u);
  }
}

}  // namespace
}  // namespace hm::test
