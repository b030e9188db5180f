// The typing and reading routes without shells: the strict base64 reader, slow typing and
// the run wait on a manual clock, line and character slicing, the preset file rules, and the
// read and preset routes over the real server on records fed directly.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <fstream>

#include "control_api/base64.h"
#include "control_api/payload.h"
#include "control_api/presets.h"
#include "control_api/route_text.h"
#include "control_api/run_wait.h"
#include "control_api/terminal_routes.h"
#include "fixture.h"

namespace hm::test {
namespace {

namespace api = hm::control_api;

// Runs one coroutine to its end on a private io_context and returns its result. An exception
// thrown in the coroutine is kept in the future and comes out of get(), so it fails the calling
// test instead of getting lost.
template <typename T>
T run_sync(boost::asio::awaitable<T> task) {
  boost::asio::io_context io;
  auto future = boost::asio::co_spawn(io, std::move(task), boost::asio::use_future);
  // run() returns once the context has no work left, so get() finds the future already filled and
  // does not block.
  io.run();
  return future.get();
}

// Creates the missing parent folders, then replaces the whole file. The stream is a temporary that
// closes at the end of its statement, so the text is on disk before the next call reads it.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// ---------------------------------------------------------------------------------------------

TEST(StrictBase64, DecodesCanonicalTextAndNamesTheFirstFault) {
  struct Case {
    std::string input;
    std::string bytes_or_error;  // error texts start with "!"
  };
  // The symbol numbers in the errors are byte values and the offsets count from 0. For "QR==" the
  // two symbols carry 12 bits for one byte; R has the value 17 (010001), so its low four bits are
  // not zero and the reader names byte 82 at offset 1. In "QUJ=" the J has the value 9 (001001)
  // and two bits are left over, again not zero.
  const std::vector<Case> cases = {
      {"", ""},
      {"QQ==", "A"},
      {"QUI=", "AB"},
      {"QUJD", "ABC"},
      {"aGVsbG8gd29ybGQ=", "hello world"},
      {"/w==", "\xFF"},
      {"+/+/", "\xFB\xFF\xBF"},
      {"QQ", "!Invalid padding"},            // padding left out
      {"QUI", "!Invalid padding"},
      {"QQ=", "!Invalid padding"},
      {"QUJDRA=", "!Invalid padding"},
      {"A", "!Invalid input length: 1"},
      {"QUJDR", "!Invalid input length: 5"},
      {"QR==", "!Invalid last symbol 82, offset 1."},  // unused bits set
      {"QUJ=", "!Invalid last symbol 74, offset 2."},
      {"Q===", "!Invalid symbol 61, offset 1."},
      {"====", "!Invalid symbol 61, offset 0."},
      {"QQ=A", "!Invalid symbol 61, offset 2."},
      {"QQ==QQ==", "!Invalid symbol 61, offset 2."},  // padding inside the text
      {"QU!D", "!Invalid symbol 33, offset 2."},
      {"QUJD\n", "!Invalid symbol 10, offset 4."},
      {"QQ\n", "!Invalid symbol 10, offset 2."},
      {"QUJD QUJD", "!Invalid symbol 32, offset 4."},
      {"QUJD-_==", "!Invalid symbol 45, offset 4."},  // the URL alphabet is not standard
  };
  for (const auto& c : cases) {
    auto got = api::decode_base64_strict(c.input);
    // The marker works because no expected decoded text in the table starts with "!". ASSERT is
    // used for the alternative since std::get on the wrong one would throw.
    if (c.bytes_or_error.starts_with("!")) {
      ASSERT_TRUE(std::holds_alternative<api::Base64Error>(got)) << c.input;
      EXPECT_EQ(std::get<api::Base64Error>(got).message, c.bytes_or_error.substr(1)) << c.input;
    } else {
      // The streamed std::get is evaluated only when the assertion fails, which is when the
      // variant does hold the error.
      ASSERT_TRUE(std::holds_alternative<std::string>(got)) << c.input << ": " << std::get<api::Base64Error>(got).message;
      EXPECT_EQ(std::get<std::string>(got), c.bytes_or_error) << c.input;
    }
  }
  // Every byte value round-trips through a canonical encoding.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Lengths 0 to 7 give each remainder modulo 3, with and without full groups in front, so no
  // padding, one "=" and two "=" all occur.
  for (size_t len = 0; len <= 7; ++len) {
    std::string in = all.substr(100, len), enc;
    for (size_t i = 0; i < in.size(); i += 3) {
      // Up to three bytes are packed into 24 bits, first byte highest. The cast to unsigned char
      // keeps bytes from 0x80 up from being sign-extended over the others. The single byte 100
      // gives 0x640000, hence the symbols 25 and 0: "ZA==".
      uint32_t v = static_cast<unsigned char>(in[i]) << 16;
      if (i + 1 < in.size()) v |= static_cast<unsigned char>(in[i + 1]) << 8;
      if (i + 2 < in.size()) v |= static_cast<unsigned char>(in[i + 2]);
      enc += alphabet[(v >> 18) & 63];
      enc += alphabet[(v >> 12) & 63];
      // A byte that is not there left zeros in v, so the unused bits of the last real symbol are
      // zero, as the strict reader demands.
      enc += i + 1 < in.size() ? alphabet[(v >> 6) & 63] : '=';
      enc += i + 2 < in.size() ? alphabet[v & 63] : '=';
    }
    EXPECT_EQ(std::get<std::string>(api::decode_base64_strict(enc)), in) << enc;
  }
}

// The three checks that run on a request's fields: each returns either the parsed value or a
// ControlApiError whose exact text is part of what is tested.
TEST(PayloadChecks, DeliveryDelayAndSource) {
  EXPECT_EQ(std::get<api::DeliveryMode>(api::parse_delivery_mode(std::nullopt)), api::DeliveryMode::raw);
  EXPECT_EQ(std::get<api::DeliveryMode>(api::parse_delivery_mode("slow-typed")), api::DeliveryMode::slow_typed);
  // The match is exact: no case folding, no trimming, and an empty string counts as a given value,
  // unlike nullopt, which selects raw.
  for (const char* bad : {"Raw", " raw", "slow_typed", ""})
    EXPECT_EQ(std::get<api::ControlApiError>(api::parse_delivery_mode(std::string(bad))).message,
              std::string("delivery must be one of: raw, slow-typed. Received '") + bad + "'.");
  // An absent delay becomes 14 ms. Only zero is refused; there is no upper limit, so the sleeping
  // code has to cope with UINT64_MAX.
  EXPECT_EQ(std::get<uint64_t>(api::resolve_delay_ms(std::nullopt)), 14u);
  EXPECT_EQ(std::get<uint64_t>(api::resolve_delay_ms(UINT64_MAX)), UINT64_MAX);
  EXPECT_EQ(std::get<api::ControlApiError>(api::resolve_delay_ms(0)).message, "delayMs must be greater than 0.");

  const std::string one = "Provide exactly one payload source: text or payloadBase64.";
  EXPECT_EQ(std::get<api::ControlApiError>(api::resolve_payload_source("a", "QQ==")).message, one);
  EXPECT_EQ(std::get<api::ControlApiError>(api::resolve_payload_source(std::nullopt, std::nullopt)).message, one);
  // What counts is whether a source is present, not whether it has content: an empty text is a
  // valid payload of no bytes.
  auto empty = std::get<api::ResolvedPayload>(api::resolve_payload_source("", std::nullopt));
  EXPECT_EQ(empty.bytes, "");
  EXPECT_EQ(empty.source, "text");
  // Bytes that are not UTF-8 are written as they are; the text shows U+FFFD.
  auto binary = std::get<api::ResolvedPayload>(api::resolve_payload_source(std::nullopt, "/2Fi"));
  EXPECT_EQ(binary.bytes, "\xFF\x61\x62");
  // The literal is split because a hex escape takes in all hex digits that follow; without the
  // split, "a" and "b" would become part of the escape.
  EXPECT_EQ(binary.text, "\xEF\xBF\xBD" "ab");
  EXPECT_EQ(binary.source, "base64");
  EXPECT_EQ(std::get<api::ControlApiError>(api::resolve_payload_source(std::nullopt, "QQ")).message,
            "payloadBase64 must be valid base64: Invalid padding");
}

TEST(RouteText, TrimFoldSliceAndLines) {
  // Trimming goes by Unicode white space: U+00A0 in front and U+3000 behind go together with the
  // ASCII blanks, while the space between x and y stays.
  EXPECT_EQ(api::trim_white_space(" \t\xC2\xA0x y\xE3\x80\x80\r\n"), "x y");
  EXPECT_EQ(api::trim_white_space("\xE2\x80\x8B" "x"), "\xE2\x80\x8B" "x");  // zero-width space is no white space
  EXPECT_EQ(api::trim_white_space(" \xE2\x80\xA8 "), "");
  // Only A to Z are folded; the two bytes of the accented capital come back unchanged.
  EXPECT_EQ(api::ascii_lower("Ctrl+C \xC3\x89"), "ctrl+c \xC3\x89");
  // The count is in characters: three of them here are 2 + 3 + 1 = 6 bytes, and no character is
  // cut in the middle.
  EXPECT_EQ(api::first_chars("\xC3\xA9\xE2\x82\xAC" "ab", 3), "\xC3\xA9\xE2\x82\xAC" "a");
  EXPECT_EQ(api::first_chars("ab", 0), "");
  EXPECT_EQ(api::first_chars("ab", 10), "ab");

  struct Case {
    std::string text;
    uint64_t count;
    bool top;
    std::string want;
  };
  // The text is split at "\n", each piece that ended in one loses a single carriage return, and
  // the chosen pieces are joined with "\n" again. So "a\r\nb\nc" gives a, b, c; two from the top
  // are "a\nb", two from the end "b\nc". A count above the number of lines takes them all.
  const std::vector<Case> cases = {
      {"a\r\nb\nc", 2, false, "b\nc"},
      {"a\r\nb\nc", 2, true, "a\nb"},
      {"a\nb\n", 1, false, "b"},          // no empty last line
      {"a\nb\r", 1, false, "b\r"},        // a last piece keeps its carriage return
      {"a\r\r\nb", 1, true, "a\r"},       // only one carriage return goes
      {"\n\nx", 2, true, "\n"},           // two empty lines joined
      {"", 3, false, ""},
      {"a\nb", 0, false, ""},
      {"a\nb", 99, true, "a\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(api::select_lines(c.text, c.count, c.top), c.want) << c.text;
}

// ---------------------------------------------------------------------------------------------

struct RecordingWriter : api::TerminalWriter {
  explicit RecordingWriter(api::RouteClock& c) : clock(c) {}
  boost::asio::awaitable<std::optional<std::string>> write(uint32_t id, std::string bytes) override {
    // The write is recorded before the failure is decided, so a failed attempt appears in writes
    // too.
    writes.push_back({clock.now_ms(), bytes});
    if (fail_at && writes.size() == *fail_at) co_return std::string("failed to write");
    co_return std::nullopt;
  }
  api::RouteClock& clock;
  std::vector<std::pair<uint64_t, std::string>> writes;
  // Counted from 1: a value of 2 lets the first write pass and fails the second. Unset means that
  // no write fails.
  std::optional<size_t> fail_at;
};

TEST(TypeSlowly, OneWritePerByteWithTheDelayBetweenAndNoneAfterTheLast) {
  api::ManualRouteClock clock(1000);
  RecordingWriter writer(clock);
  // The text has two characters but three bytes, and typing goes by bytes: writes at 1000, 1100
  // and 1200, with the 100 ms sleep only between them.
  auto error = run_sync(api::type_slowly(writer, 3, "a\xC3\xA9", 100, api::DeliveryMode::slow_typed, clock));
  EXPECT_FALSE(error);
  using W = std::vector<std::pair<uint64_t, std::string>>;
  EXPECT_EQ(writer.writes, (W{{1000, "a"}, {1100, "\xC3"}, {1200, "\xA9"}}));  // a character's bytes apart
  EXPECT_EQ(clock.sleeps(), (std::vector<uint64_t>{100, 100}));
  EXPECT_EQ(clock.now_ms(), 1200u);

  // Raw: one write whatever the size, and no sleep.
  api::ManualRouteClock raw_clock;
  RecordingWriter raw(raw_clock);
  // The same delay of 100 is passed as in the slow case, to show that raw mode ignores it.
  EXPECT_FALSE(run_sync(api::type_slowly(raw, 3, std::string(5000, 'x'), 100, api::DeliveryMode::raw, raw_clock)));
  ASSERT_EQ(raw.writes.size(), 1u);
  EXPECT_EQ(raw.writes[0].second.size(), 5000u);
  EXPECT_TRUE(raw_clock.sleeps().empty());

  // The first failed write ends the typing with its text.
  api::ManualRouteClock fail_clock;
  RecordingWriter failing(fail_clock);
  failing.fail_at = 2;
  EXPECT_EQ(run_sync(api::type_slowly(failing, 3, "abcd", 5, api::DeliveryMode::slow_typed, fail_clock)),
            std::optional<std::string>("failed to write"));
  // The failed attempt for "b" is the second entry; "c" and "d" are never tried.
  EXPECT_EQ(failing.writes.size(), 2u);
}

// The client leaves during the typing: no byte after that, the Enter included; a request
// cancelled before the typing writes nothing (raw or slow).
TEST(TypeSlowly, ACancelledRequestTypesNothingMore) {
  // Leaving after 1 and after 3 of the 6 bytes covers both the first pause and a later one.
  for (size_t leave_after : {1u, 3u}) {
    api::ManualRouteClock clock;
    RecordingWriter writer(clock);
    api::Cancellation cancel;
    // The hook runs when a sleep begins, thus between two writes. The cancellation therefore falls
    // into the pause, and the typing must notice it before the next byte goes out.
    clock.set_hook([&](uint64_t, uint64_t) {
      if (writer.writes.size() == leave_after) cancel.cancel();
    });
    EXPECT_EQ(run_sync(api::type_slowly(writer, 3, "ls -l\r", 14, api::DeliveryMode::slow_typed, clock, &cancel)),
              std::optional<std::string>(api::kClientGone));
    EXPECT_EQ(writer.writes.size(), leave_after);
    // The Enter is the last byte of the text; sent after the client had left, it would run a
    // half-typed command.
    EXPECT_NE(writer.writes.back().second, "\r");
  }
  for (auto mode : {api::DeliveryMode::raw, api::DeliveryMode::slow_typed}) {
    api::ManualRouteClock clock;
    RecordingWriter writer(clock);
    api::Cancellation cancel;
    // Cancelled before the first write, so the check has to come ahead of writing in both modes;
    // raw mode has no sleep in which it could notice later.
    cancel.cancel();
    EXPECT_EQ(run_sync(api::type_slowly(writer, 3, "ls\r", 14, mode, clock, &cancel)),
              std::optional<std::string>(api::kClientGone));
    EXPECT_TRUE(writer.writes.empty());
  }
}

TEST(TypeSlowly, ASleepPastTheClocksRangeEndsAtItsEndInsteadOfOverflowing) {
  // The steady clock's timer cannot reach UINT64_MAX ms; the sleep is cut, not wrapped into
  // the past (which would not wait at all). Cancelled at once by stopping the context.
  boost::asio::io_context io;
  bool finished = false;
  // The lambda itself is passed, not the awaitable it returns, so co_spawn keeps the closure alive
  // as long as the coroutine that uses its captures.
  boost::asio::co_spawn(io, [&]() -> boost::asio::awaitable<void> {
    co_await api::steady_route_clock().sleep_ms(UINT64_MAX);
    finished = true;
  }, boost::asio::detached);
  // This test waits in real time: run_for gives up after 50 ms with the sleep still pending. A
  // wrapped expiry time would lie in the past, and finished would be true by then.
  io.run_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(finished);
}

// ---------------------------------------------------------------------------------------------

class RunWait : public ::testing::Test {
 protected:
  void SetUp() override {
    // One tab that both the selector "active" and the title "work" resolve to, with no output yet.
    session.register_spawned_tab(4, "/bin/sh");
    session.with_tabs([](auto& tabs) {
      tabs.at(4).title = "work";
      tabs.at(4).is_active = true;
    });
  }
  // Output arriving at given times of the clock (before the sleep that starts then).
  void script(std::map<uint64_t, std::string> at) {
    // The map is captured by value because the hook outlives this call. A time is matched exactly,
    // so an entry takes effect only if a sleep begins at that very millisecond; others are skipped
    // without notice.
    clock.set_hook([this, at](uint64_t now, uint64_t) {
      auto it = at.find(now);
      if (it != at.end()) session.append_tab_output(4, it->second);
    });
  }
  std::variant<api::RunCompletion, std::string> wait(api::RunWaitSettings s, std::string selector = "active") {
    return run_sync(api::wait_for_run_completion(session, selector, s, clock));
  }
  hm::control::ControlSession session;
  // Starts at 10,000 rather than 0, so that an elapsed time cannot be mistaken for a time of the
  // clock.
  api::ManualRouteClock clock{10'000};
};

TEST_F(RunWait, ACancelledRequestStopsPolling) {
  api::Cancellation cancel;
  // New output at each sleep rules out a quiet end, and the limit of 60,000 ms rules out a
  // timeout, so only the cancellation can end this wait.
  clock.set_hook([&](uint64_t now, uint64_t) {
    session.append_tab_output(4, "tick");  // never quiet
    if (now >= 10'750) cancel.cancel();
  });
  api::RunWaitSettings settings;
  settings.max_wait_ms = 60'000;
  auto done = run_sync(api::wait_for_run_completion(session, "active", settings, clock, &cancel));
  EXPECT_EQ(std::get<std::string>(done), api::kClientGone);
  // With the default interval of 250 ms the sleeps begin at 10,000, 10,250, 10,500 and 10,750. The
  // fourth one cancels, and no fifth may follow.
  EXPECT_EQ(clock.sleeps().size(), 4u) << "polled on after the client left";
}

TEST_F(RunWait, QuietIsSeenFromTheSecondPollAfterTheLastChange) {
  script({{10'000, "a"}, {10'250, "b"}});
  auto done = std::get<api::RunCompletion>(wait({}));
  EXPECT_EQ(done.end, api::RunEnd::quiet);
  EXPECT_EQ(done.text, "ab");
  // Changes seen at 10,250 and 10,500; quiet 1,200 later, on the interval's grid.
  EXPECT_EQ(done.elapsed_ms, 1750u);
  EXPECT_EQ(done.tab.pty_id, 4u);
}

TEST_F(RunWait, WantedTextEndsAtOnceEvenWhileOutputChanges) {
  std::map<uint64_t, std::string> at;
  // A tick at each 100 ms poll keeps the output changing, so neither the quiet time nor anything
  // but the match can end the wait early.
  for (uint64_t t = 10'000; t < 12'000; t += 100) at[t] = "tick ";
  // Added as the sleep at 11,000 begins and seen by the poll at 11,100, which gives the 1,100 ms
  // expected below.
  at[11'000] = "tick READY ";
  script(at);
  auto done = std::get<api::RunCompletion>(wait({.quiet_ms = 5000, .interval_ms = 100, .wait_for_text = "ready",
                                                 .ignore_case = true}));
  EXPECT_EQ(done.end, api::RunEnd::matched_text);
  EXPECT_EQ(done.elapsed_ms, 1100u);

  // Only ASCII letters are folded: full-width letters do not match.
  session.append_tab_output(4, "\xEF\xBC\xB2\xEF\xBC\xA5\xEF\xBC\xA1\xEF\xBC\xA4\xEF\xBC\xB9");
  api::RunWaitSettings fullwidth{.quiet_ms = 300, .interval_ms = 100, .wait_for_text = "\xEF\xBD\x92\xEF\xBD\x85\xEF\xBD\x81\xEF\xBD\x84\xEF\xBD\x99", .ignore_case = true};
  // Swaps in an empty buffer with the usual limit, so the tab holds nothing but the full-width
  // capitals added next.
  session.with_tabs([](auto& tabs) { tabs.at(4).output = hm::control::TailText(hm::control::kStoredOutputChars); });
  session.append_tab_output(4, "\xEF\xBC\xB2\xEF\xBC\xA5\xEF\xBC\xA1\xEF\xBC\xA4\xEF\xBC\xB9");
  // The clock stands at 11,100 and the script still has ticks up to 11,900; without the hook the
  // output stays still and quiet can be reached.
  clock.set_hook({});
  EXPECT_EQ(std::get<api::RunCompletion>(wait(fullwidth)).end, api::RunEnd::quiet);

  // An empty wanted text matches at the first poll.
  auto empty = std::get<api::RunCompletion>(wait({.wait_for_text = ""}));
  EXPECT_EQ(empty.end, api::RunEnd::matched_text);
  EXPECT_EQ(empty.elapsed_ms, 0u);
}

TEST_F(RunWait, OutputThatKeepsChangingTimesOutWithTheLatestTailOneIntervalPastTheDeadline) {
  std::map<uint64_t, std::string> at;
  // Each piece names the time it was added ("0 ", "250 ", "500 ", "750 "), so the tail shows which
  // poll it came from.
  for (uint64_t t = 10'000; t < 20'000; t += 250) at[t] = std::to_string(t % 1000) + " ";
  script(at);
  auto done = std::get<api::RunCompletion>(wait({.quiet_ms = 600, .max_wait_ms = 1000, .chars = 4}));
  EXPECT_EQ(done.end, api::RunEnd::timeout);
  EXPECT_EQ(done.elapsed_ms, 1000u);
  // The poll at 11,000 ends the wait; the newest piece then is the one added at 10,750. Text from
  // an earlier poll would end in "500 ".
  EXPECT_EQ(done.text, "750 ");  // the last 4 characters at the last poll
  // The full interval is slept even past the deadline.
  clock.set_hook({});
  session.append_tab_output(4, "x");
  // The first poll is within the limit of 100 ms, the next comes after the whole interval of 700,
  // and only that one sees the deadline passed.
  auto late = std::get<api::RunCompletion>(wait({.quiet_ms = 5000, .max_wait_ms = 100, .interval_ms = 700}));
  EXPECT_EQ(late.end, api::RunEnd::timeout);
  EXPECT_EQ(late.elapsed_ms, 700u);
}

TEST_F(RunWait, HugeLimitsDoNotOverflowTheDeadlineAndTheSelectorIsResolvedAtEveryPoll) {
  // maxWaitMs near the top of u64 saturates instead of wrapping into an instant timeout.
  auto done = std::get<api::RunCompletion>(wait({.quiet_ms = 500, .max_wait_ms = UINT64_MAX}));
  EXPECT_EQ(done.end, api::RunEnd::quiet);

  // "active" follows the tab that is active at each poll; a selector that stops resolving
  // ends the wait with its message.
  session.register_spawned_tab(5, "");
  clock.set_hook([this](uint64_t now, uint64_t) {
    // The value 11,250 is a whole number of 250 ms intervals after 10,000, so a sleep begins
    // exactly then and the hook can match it.
    if (now == 10'000 + 1000 + 250) {  // after the first wait's 1,000 ms
      // Both flags change in one call, so exactly one tab is active at the next poll. The text
      // added to tab 5 afterwards shows whose output the wait returns.
      session.with_tabs([](auto& tabs) {
        tabs.at(4).is_active = false;
        tabs.at(5).is_active = true;
      });
      session.append_tab_output(5, "other tab");
    }
  });
  auto followed = std::get<api::RunCompletion>(wait({.quiet_ms = 1000, .max_wait_ms = 9000}));
  EXPECT_EQ(followed.tab.pty_id, 5u);
  EXPECT_EQ(followed.text, "other tab");

  // The tab goes away during the first sleep: the first poll still resolves "work", the second no
  // longer does, and the wait returns the selector's message in place of a completion.
  clock.set_hook([this](uint64_t, uint64_t) { session.remove_session_tab(4); });
  EXPECT_EQ(std::get<std::string>(wait({}, "work")),
            "Tab 'work' was not found. Try the tabs command to see available selectors.");
}

// ---------------------------------------------------------------------------------------------

class PresetFiles : public ::testing::Test {
 protected:
  // The folder the loader is pointed at. It is not created here, so a test starts with no folder
  // at all and write_file makes what it needs.
  std::filesystem::path base() const { return dir.path / ".harrowmint"; }
  std::variant<std::vector<api::ControlPresetSummary>, std::string> load() { return api::load_control_presets(base()); }
  // Reduces the loaded list to "kind:label" in the order of the loader. A load that failed is
  // reported by the EXPECT, and the std::get in the loop then throws and ends the test.
  std::vector<std::string> labels() {
    auto loaded = load();
    EXPECT_TRUE(std::holds_alternative<std::vector<api::ControlPresetSummary>>(loaded))
        << std::get<std::string>(loaded);
    std::vector<std::string> out;
    for (const auto& p : std::get<std::vector<api::ControlPresetSummary>>(loaded)) out.push_back(p.kind + ":" + p.label);
    return out;
  }
  TempDir dir;
};

// The steps build on each other: each writes one more file into the same folder and checks which
// of the files now decides the list.
TEST_F(PresetFiles, ProfileLegacyAndMissingFiles) {
  using L = std::vector<std::string>;
  EXPECT_EQ(labels(), L{}) << "nothing at all";
  write_file(base() / "config.json", R"({"presets":[{"label":"legacy","command":"x"}]})");
  EXPECT_EQ(labels(), L{"preset:legacy"}) << "no active-profile.json: default, then the legacy file";
  // The profile's own file now wins over the legacy one. Unknown keys such as "theme" and "extra"
  // are passed over, and the "kind" in the entry has no effect: the kind comes from the list the
  // entry is in.
  write_file(base() / "profiles" / "default" / "config.json",
             R"({"theme":{"x":[1,{"y":null}]},"sshPresets":[{"label":"box","command":"ssh box","kind":"whatever","extra":1}]})");
  EXPECT_EQ(labels(), L{"sshPreset:box"}) << "a profile without \"presets\" lists its SSH presets";
  // The space in the name becomes an underscore in the folder name, as the next writes under
  // Work_Stuff show.
  write_file(base() / "active-profile.json", R"({"name":"Work Stuff"})");
  EXPECT_EQ(labels(), L{"preset:legacy"}) << "a profile folder without a configuration falls back";
  // A file that exists but is blank counts as a configuration without presets, so there is no
  // fallback to the legacy file here.
  write_file(base() / "profiles" / "Work_Stuff" / "config.json", "  \n\t");
  EXPECT_EQ(labels(), L{}) << "blank file";
  write_file(base() / "profiles" / "Work_Stuff" / "config.json", R"({"presets":[{"label":"a","command":"b","sendEnter":true}]})");
  auto loaded = std::get<std::vector<api::ControlPresetSummary>>(load());
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0].send_enter);
  // Nothing was created by reading.
  EXPECT_FALSE(std::filesystem::exists(base() / "profiles" / "Work_Stuff" / "themes"));
}

TEST_F(PresetFiles, ReaderErrorsCarryTheReadersText) {
  // Writes the text as the default profile's configuration, which is the one read as long as there
  // is no active-profile.json, and returns the reader's message.
  auto error_of = [&](const std::string& text) {
    write_file(base() / "profiles" / "default" / "config.json", text);
    auto loaded = load();
    return std::holds_alternative<std::string>(loaded) ? std::get<std::string>(loaded) : std::string("(no error)");
  };
  EXPECT_EQ(error_of("{"), "EOF while parsing an object at line 1 column 1");
  // The columns count characters from 1 and mark where the reader noticed the fault. A missing
  // field is noticed at the entry's closing brace, column 25; a repeated one at the closing quote
  // of the second key, as in column 23 below.
  EXPECT_EQ(error_of(R"({"presets":[{"label":"a"}]})"), "missing field `command` at line 1 column 25");
  EXPECT_EQ(error_of(R"({"presets":[],"presets":[]})"), "duplicate field `presets` at line 1 column 23");
  EXPECT_EQ(error_of(R"({"presets":[1]})"), "invalid type: integer `1`, expected struct StoredPreset at line 1 column 13");
  EXPECT_EQ(error_of(R"({"presets":[{"label":"a","command":"b","label":"c"}]})"),
            "duplicate field `label` at line 1 column 46");
  EXPECT_EQ(error_of(R"({"presets":null})"), "invalid type: null, expected a sequence at line 1 column 15");
  // The default configuration still holds the null of the case before, yet the error of the name
  // file is returned, because that file is read first. The "n" could begin null, so the fault is
  // at the "o" in column 2.
  write_file(base() / "active-profile.json", "not json");
  auto loaded = load();
  ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
  EXPECT_EQ(std::get<std::string>(loaded), "expected ident at line 1 column 2");
}

TEST(PresetListing, KindThenFoldedLabelStable) {
  // The commands are numbers that identify the entries, so the sorted order can be read as one
  // string.
  std::vector<api::ControlPresetSummary> list = {{"preset", "Build", "1", false}, {"preset", "apply", "2", false},
                                                 {"sshPreset", "Alpha", "3", false}, {"preset", "Zed", "4", false},
                                                 {"preset", "build", "5", false}, {"preset", "Buil", "6", false}};
  // "Build" (1) and "build" (5) are equal once folded, and only a stable sort keeps them in their
  // given order. Folded, "buil" comes before "build", and all entries of kind preset come before
  // the SSH one: 2, 6, 1, 5, 4, 3.
  std::stable_sort(list.begin(), list.end(), api::compare_presets_for_listing);
  std::string order;
  for (const auto& p : list) order += p.command;
  EXPECT_EQ(order, "261543");
}

// ---------------------------------------------------------------------------------------------

class RoutesOnRecords : public ControlServerTest {
 protected:
  void SetUp() override {
    // The base class goes first, since the lines below use its state.
    ControlServerTest::SetUp();
    state->session.register_spawned_tab(7, "/bin/sh");
    state->session.append_tab_output(7, "a\r\nb\nc");
    state->session.with_tabs([](auto& tabs) { tabs.at(7).title = "logs"; });
  }
  nlohmann::json body_of(const HttpResponse& res) { return nlohmann::json::parse(res.body); }
};

TEST_F(RoutesOnRecords, ReadByLinesOrCharsFromEitherEnd) {
  struct Case {
    std::string query;
    std::string text;
  };
  // Characters are cut from the stored text as it is, so "a\r\n" keeps its carriage return, while
  // the line form drops it. "from" is compared without case but not trimmed, and a value other
  // than "top" means the end and is not an error.
  for (const auto& c : std::vector<Case>{{"", "a\r\nb\nc"},
                                         {"?lines=2", "b\nc"},
                                         {"?lines=2&from=TOP", "a\nb"},
                                         {"?lines=0", ""},
                                         {"?chars=0", ""},
                                         {"?chars=3", "b\nc"},
                                         {"?chars=3&from=top", "a\r\n"},
                                         {"?chars=18446744073709551615&from=top", "a\r\nb\nc"},
                                         {"?chars=2&from=bottom", "\nc"},
                                         {"?chars=2&from=up", "\nc"},
                                         {"?chars=2&from=+top", "\nc"},  // " top": from the end
                                         {"?chars=2&from=", "\nc"}}) {
    auto res = get_authed("/v1/tabs/logs/read" + c.query);
    ASSERT_EQ(res.status, 200) << c.query << " " << res.body;
    EXPECT_EQ(body_of(res)["text"], c.text) << c.query;
  }
  auto res = get_authed("/v1/tabs/7/read");
  // Only the start of the body is compared, which also fixes the order of the keys; the record
  // further on contains a time that differs from run to run.
  EXPECT_EQ(res.body.rfind(R"({"tab":{"tabId":"","ptyId":7,"title":"logs",)", 0), 0u) << res.body;
  // The six characters are a, \r, \n, b, \n and c: the carriage return counts.
  EXPECT_EQ(body_of(res)["tab"]["storedOutputChars"], 6);

  // Characters, not bytes: a two-byte, a three-byte character and a letter.
  state->session.register_spawned_tab(8, "");
  state->session.append_tab_output(8, "\xC3\xA9\xE2\x82\xAC" "z tail");
  EXPECT_EQ(body_of(get_authed("/v1/tabs/8/read?chars=3&from=top"))["text"], "\xC3\xA9\xE2\x82\xAC" "z");

  res = get_authed("/v1/tabs/logs/read?chars=100&lines=5");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, R"({"error":"Choose either chars or lines, not both."})");
  res = get_authed("/v1/tabs/nope/read");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(body_of(res)["error"], "Tab 'nope' was not found. Try the tabs command to see available selectors.");
  EXPECT_EQ(get("/v1/tabs/logs/read").status, 401);
  EXPECT_TRUE(telemetry().empty()) << "reading sends no telemetry";
}

TEST_F(RoutesOnRecords, AWriteToATabWithoutATerminalIs500AndRecordsNothing) {
  // All three ways of writing find the record by its title and then fail at the terminal, so the
  // answer is 500 and not the 400 of an unknown tab.
  for (const auto& [target, body] : std::vector<std::pair<std::string, std::string>>{
           {"/v1/tabs/logs/send", R"({"text":"ls","enter":true})"},
           {"/v1/tabs/logs/key", R"({"key":"ctrl+c"})"},
           {"/v1/tabs/logs/run", R"({"text":"ls"})"}}) {
    auto res = post_json(target, body);
    EXPECT_EQ(res.status, 500) << target;
    EXPECT_EQ(res.body, R"({"error":"PTY not found"})") << target;
  }
  // The input is noted only for a write that succeeded; a failed one must leave no trace in the
  // record or in the telemetry.
  EXPECT_EQ(state->session.summary(7)->last_input, "");
  EXPECT_TRUE(telemetry().empty());
}

TEST_F(RoutesOnRecords, PresetRoutesReadTheFileOnEveryCall) {
  const auto config = state->base_dir() / "profiles" / "default" / "config.json";
  // No configuration exists yet, and that is an empty list, not an error.
  EXPECT_EQ(get_authed("/v1/presets").body, R"({"presets":[]})");
  write_file(config, R"({"presets":[{"label":"Build","command":"make","sendEnter":true},{"label":"apply","command":"a"},)"
                     R"({"label":"Zed","command":"z"}],"sshPresets":[{"label":"Alpha","command":"ssh a"}]})");
  // No restart lies between the write and this request, so the file is read anew. The answer is
  // sorted for listing, apply before Build, and a missing sendEnter is shown as false.
  auto res = get_authed("/v1/presets");
  ASSERT_EQ(res.status, 200);
  EXPECT_EQ(res.body, R"({"presets":[{"kind":"preset","label":"apply","command":"a","sendEnter":false},)"
                      R"({"kind":"preset","label":"Build","command":"make","sendEnter":true},)"
                      R"({"kind":"preset","label":"Zed","command":"z","sendEnter":false},)"
                      R"({"kind":"sshPreset","label":"Alpha","command":"ssh a","sendEnter":false}]})");
  // No tab is active and the request names none.
  res = post_json("/v1/presets/run", R"({"label":" build "})");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, R"({"error":"No active tab is available yet."})");
  // A write that fails is answered 400 on this route.
  res = post_json("/v1/presets/run", R"({"label":"build","tab":"logs"})");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, R"({"error":"PTY not found"})");

  // The comma after the list is followed by the closing brace in column 42, where the reader gives
  // up. The presets before it are complete but are not used.
  write_file(config, R"({"presets":[{"label":"x","command":"y"}],})");
  res = get_authed("/v1/presets");
  EXPECT_EQ(res.status, 500);
  const std::string message = body_of(res)["error"];
  EXPECT_EQ(message, "trailing comma at line 1 column 42");
  // The same message with a different status: 500 when listing, 400 when running. It also comes
  // before the complaint about the missing active tab, so the file is read first.
  res = post_json("/v1/presets/run", R"({"label":"x"})");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(body_of(res)["error"], message);
  EXPECT_EQ(get("/v1/presets").status, 401);
  EXPECT_TRUE(telemetry().empty());
}

}  // namespace
}  // namespace hm::test
