// Readers of the request parts outside the body, and the telemetry queue's bound.

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "control_api/http_readers.h"
#include "control_api/telemetry.h"
#include "host/event_sink.h"

namespace hm::test {
namespace {

namespace api = hm::control_api;

TEST(ReadQuery, Table) {
  struct Case {
    std::string query;
    std::optional<uint64_t> chars, lines;
    std::optional<std::string> from;
    std::string error;
  };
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
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<api::ControlReadQuery>(read)) << c.query << ": " << std::get<std::string>(read);
    const auto& q = std::get<api::ControlReadQuery>(read);
    EXPECT_EQ(q.chars, c.chars) << c.query;
    EXPECT_EQ(q.lines, c.lines) << c.query;
    EXPECT_EQ(q.from, c.from) << c.query;
  }
}

TEST(ContentType, Table) {
  for (const char* yes : {"application/json", "Application/JSON", "application/json; charset=utf-8",
                          "application/json;charset=\"utf-8\"", "application/vnd.api+json", "application/json ",
                          "application/json;"}) {
    EXPECT_TRUE(api::is_json_content_type(yes)) << yes;
  }
  for (const char* no : {"", "text/json", "application/jsonx", "application/+json", "application", "application/",
                         "json", "application/json; charset", "application/json x", "application/json\xC3\xA9",
                         "text/plain; a=application/json"}) {
    EXPECT_FALSE(api::is_json_content_type(no)) << no;
  }
}

TEST(SelectorSegment, DecodingAndUtf8) {
  EXPECT_EQ(std::get<std::string>(api::read_selector_segment("My%20Tab")), "My Tab");
  EXPECT_EQ(std::get<std::string>(api::read_selector_segment("a+b%2Fc")), "a+b/c");
  EXPECT_EQ(std::get<std::string>(api::read_selector_segment("%C3%89%zz%4")), "\xC3\x89%zz%4");
  EXPECT_TRUE(std::holds_alternative<api::PathRefusal>(api::read_selector_segment("%C3")));
  EXPECT_TRUE(std::holds_alternative<api::PathRefusal>(api::read_selector_segment("%ED%A0%80")));  // a surrogate
}

TEST(Utf8Lossy, ReplacesEachInvalidSequence) {
  EXPECT_EQ(api::utf8_lossy("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(api::utf8_lossy("\xE2\x82"), "\xEF\xBF\xBD");  // a cut-off sequence is one replacement
  EXPECT_EQ(api::utf8_lossy("\xE2\x82\xAC"), "\xE2\x82\xAC");
}

TEST(Telemetry, AtMostTheBoundIsPendingTheRestIsDropped) {
  boost::asio::io_context io;  // not running yet: nothing is delivered
  hm::host::RecordingEventSink sink;
  api::TelemetrySender sender(sink, io.get_executor(), 4, 1000);
  int accepted = 0;
  for (int i = 0; i < 10; ++i) accepted += sender.emit("control_cli_tabs", {{"tabCount", i}});
  EXPECT_EQ(accepted, 4);
  EXPECT_EQ(sender.dropped(), 6u);
  io.run();
  auto events = sink.events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[3].label, "main");
  EXPECT_EQ(events[3].payload["props"]["tabCount"], 3);
  EXPECT_EQ(events[3].payload["props"]["surface"], "control-cli");
  EXPECT_EQ(sender.pending(), 0u);
  EXPECT_TRUE(sender.emit("control_cli_tabs", {}));
}

TEST(Telemetry, AtMostSoManyEventsASecond) {
  boost::asio::io_context io;
  hm::host::RecordingEventSink sink;
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  api::TelemetrySender sender(sink, io.get_executor(), 1000, 3, [&] { return now; });
  int accepted = 0;
  for (int i = 0; i < 5; ++i) accepted += sender.emit("control_cli_status", {});
  EXPECT_EQ(accepted, 3);
  now += std::chrono::milliseconds(999);
  EXPECT_FALSE(sender.emit("control_cli_status", {}));
  now += std::chrono::milliseconds(1);
  EXPECT_TRUE(sender.emit("control_cli_status", {}));
  io.run();
  EXPECT_EQ(sink.events().size(), 4u);
  EXPECT_EQ(sender.dropped(), 3u);
}

}  // namespace
}  // namespace hm::test
