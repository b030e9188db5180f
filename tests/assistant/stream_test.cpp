#include <chrono>
#include <thread>

#include "assistant/assistant.h"
#include "assistant/stream_parse.h"
#include "fixture.h"
#include "large_body.h"
#include "http_client/timeouts.h"

using hm::test::AiStandin;
using nlohmann::json;
using namespace std::chrono_literals;
using namespace hm::assistant;

namespace {

// Builds one server-sent event: a data line, then a blank line made by the second line end. For
// "Hi" and no model it gives data: {"choices":[{"delta":{"content":"Hi"}}]} and two line ends. A
// null model leaves the key out, which matters to the tests of where the model comes from.
std::string delta_event(const std::string& text, const json& model = nullptr, const std::string& eol = "\n") {
  json chunk = {{"choices", {{{"delta", {{"content", text}}}}}}};
  if (!model.is_null()) chunk["model"] = model;
  return "data: " + chunk.dump() + eol + eol;
}

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The helpers look at a stream from two sides: the pending call holds its final result, while the
// events recorded under its id can be read as it runs.
class Stream : public hm::test::AssistantTest {
 protected:
  // Returns while the stream may still be running, so a test can inspect it midway or call get()
  // at once to wait for its end. The window is the owner by which cancel_window_requests later
  // finds the stream.
  hm::test::PendingCall start_stream(const std::string& id, const std::string& path, const std::string& window = "main") {
    return start("request_assistant_completion_stream", {{"requestId", id}, {"request", request_for(path)}}, window);
  }
  // The deltas and done events of one id, as "d:<text>" and "done".
  std::vector<std::string> events_of(const std::string& id) {
    std::vector<std::string> out;
    for (const auto& e : app_.recorded.events()) {
      if (e.name != "assistant-stream:" + id) continue;
      // Any event type other than delta is listed by its bare name, so an unexpected one would
      // break the comparison instead of being dropped.
      if (e.payload["eventType"] == "delta") out.push_back("d:" + e.payload["delta"].get<std::string>());
      else out.push_back(e.payload["eventType"].get<std::string>());
    }
    return out;
  }
  // Polls up to 500 times with 10 ms between, about five seconds in all. It accepts more than n
  // events, so a fast stream does not fail the wait, and returns false when time runs out.
  bool wait_for_events(const std::string& id, size_t n) {
    for (int i = 0; i < 500; ++i) {
      if (events_of(id).size() >= n) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  std::shared_ptr<AssistantRequestRegistry> registry() {
    return app_.state().try_get<AssistantRequestRegistry>();
  }
};

TEST_F(Stream, EventsThenDone) {
  // The comment line and the event field yield nothing by themselves. The delta after [DONE] must
  // not be sent, which shows that reading stops at that marker and not at the end of the body.
  standin_->plan("/s", {{"status", 200},
                        {"headers", {{"Content-Type", "text/event-stream"}}},
                        {"body", ": comment\n\nevent: x\n" + delta_event("Hi", "m-9") + "data: [DONE]\n\n" +
                                     delta_event("never")}});
  auto result = start_stream("r-1", "/s").get();
  ASSERT_TRUE(result.ok) << result.error;
  // The call's own value is null, as the text travels in the events.
  EXPECT_TRUE(result.value.is_null());
  auto events = app_.recorded.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "assistant-stream:r-1");
  EXPECT_EQ(events[0].payload, json({{"requestId", "r-1"}, {"eventType", "delta"}, {"delta", "Hi"}, {"model", "m-9"},
                                     {"error", nullptr}}));
  // The done event repeats m-9 although the [DONE] marker names no model, so the model is
  // remembered from the earlier chunk.
  EXPECT_EQ(events[1].payload, json({{"requestId", "r-1"}, {"eventType", "done"}, {"delta", nullptr},
                                     {"model", "m-9"}, {"error", nullptr}}));
  auto body = json::parse(standin_->requests_to("/s")[0]["body"].get<std::string>());
  EXPECT_EQ(body["stream"], true);
  // The entry must already be gone when the call returns, with no wait in between.
  EXPECT_EQ(registry()->size(), 0u);
}

TEST_F(Stream, ChunksThatArriveTogetherGoOutTogether) {
  // Two hundred small pieces written at once: a few events carry them all, in order.
  std::string pieces, expected;
  for (int i = 0; i < 200; ++i) {
    std::string piece = "p";
    piece += std::to_string(i);
    piece += ' ';
    pieces += delta_event(piece);
    expected += piece;
  }
  standin_->plan("/many", {{"status", 200}, {"chunks", {{{"data", pieces}}, {{"delayMs", 50}, {"data", delta_event("end")}},
                                                         {{"data", "data: [DONE]\n\n"}}}}});
  ASSERT_TRUE(start_stream("many", "/many").get().ok);
  auto events = events_of("many");
  // Three is the least possible: one event with the pieces, "end", and done. The limit of ten
  // leaves room for the network to split the data, yet is far below the 200 events that sending
  // each piece alone would give.
  ASSERT_GE(events.size(), 3u);
  EXPECT_LE(events.size(), 10u);
  EXPECT_EQ(events.end()[-2], "d:end");  // a piece after a pause goes out on its own
  EXPECT_EQ(events.back(), "done");
  std::string text;
  // Stops two short to leave out "d:end" and "done"; substr(2) drops the "d:" mark.
  for (size_t i = 0; i + 2 < events.size(); ++i) text += events[i].substr(2);
  EXPECT_EQ(text, expected);

  // A chunk that does not parse ends the stream after the text that came with it went out.
  standin_->plan("/bad-after", {{"status", 200}, {"body", delta_event("a") + delta_event("b") + "data: {\"choices\": 5}\n\n"}});
  auto bad = start_stream("bad-after", "/bad-after").get();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(bad.error.rfind("Failed to parse streamed AI response: ", 0), 0u) << bad.error;
  // Both texts went out joined in one event before the error, and no done event follows.
  EXPECT_EQ(events_of("bad-after"), std::vector<std::string>{"d:ab"});
}

TEST_F(Stream, DeltasArriveWhileTheStreamIsOpen) {
  // The gate holds back the second chunk until release("more"), so the first delta has to be
  // delivered while the reply is unfinished. Because holdOpen keeps the connection up after the
  // last chunk, the call can end only on [DONE], not on the end of the body.
  standin_->plan("/open", {{"status", 200},
                           {"chunks", {{{"data", delta_event("one")}},
                                       {{"gate", "more"}, {"data", delta_event("two")}},
                                       {{"data", "data: [DONE]\n\n"}}}},
                           {"holdOpen", true}});
  auto call = start_stream("open", "/open");
  ASSERT_TRUE(wait_for_events("open", 1));
  EXPECT_EQ(events_of("open"), std::vector<std::string>{"d:one"});
  EXPECT_FALSE(call.ready());
  EXPECT_TRUE(standin_->requests_to("/open")[0]["closedAtMs"].is_null());  // still sending
  standin_->release("more");
  auto result = call.get();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(events_of("open"), (std::vector<std::string>{"d:one", "d:two", "done"}));
}

TEST_F(Stream, AllThreeLineEndingsAndSplitsAcrossChunks) {
  const std::string e = "\xC3\xA9";  // é
  // In crlf-split the first event's closing CR LF CR LF is cut after each CR, so each LF starts
  // the next chunk. In utf8 the cut falls between the two bytes of one character.
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
  } cases[] = {
      {"lf", {delta_event("a"), delta_event("b"), "data: [DONE]\n\n"}},
      {"crlf", {delta_event("a", nullptr, "\r\n"), delta_event("b", nullptr, "\r\n"), "data: [DONE]\r\n\r\n"}},
      {"cr", {delta_event("a", nullptr, "\r"), delta_event("b", nullptr, "\r"), "data: [DONE]\r\r"}},
      // a CR and its LF in different chunks are one line end
      {"crlf-split", {"data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\r", "\n\r", "\n" + delta_event("b", nullptr, "\r\n"),
                      "data: [DONE]\r\n\r\n"}},
      // a character split between two chunks
      {"utf8", {"data: {\"choices\":[{\"delta\":{\"content\":\"a" + e.substr(0, 1), e.substr(1) + "\"}}]}\n\n" + delta_event("b"),
                "data: [DONE]\n\n"}},
  };
  for (const auto& c : cases) {
    json chunks = json::array();
    // Bytes go as base64 so that a lone half of a character survives the trip to the stand-in.
    for (const std::string& in : c.chunks) {
      // Base64 by hand: three bytes make a 24-bit number that is read as four 6-bit indexes, with
      // '=' for missing bytes. The two bytes C3 A9 give indexes 48, 58 and 36, which is "w6k=".
      static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      std::string out;
      for (size_t j = 0; j < in.size(); j += 3) {
        // Without the cast, a byte of 0x80 or more could be a negative char and set the high bits
        // of n.
        uint32_t n = static_cast<unsigned char>(in[j]) << 16;
        if (j + 1 < in.size()) n |= static_cast<unsigned char>(in[j + 1]) << 8;
        if (j + 2 < in.size()) n |= static_cast<unsigned char>(in[j + 2]);
        out += table[(n >> 18) & 63];
        out += table[(n >> 12) & 63];
        out += j + 1 < in.size() ? table[(n >> 6) & 63] : '=';
        out += j + 2 < in.size() ? table[n & 63] : '=';
      }
      // The pause keeps the chunks apart on arrival. Sent together, "a" and "b" could go out as
      // one event and miss the expected lists.
      chunks.push_back({{"base64", out}, {"delayMs", 30}});
    }
    std::string path = std::string("/le-") + c.name;
    standin_->plan(path, {{"status", 200}, {"chunks", chunks}});
    auto result = start_stream(c.name, path).get();
    EXPECT_TRUE(result.ok) << c.name << ": " << result.error;
    // The character's second half and "b" arrive together, so they go out together.
    auto expected = std::string(c.name) == "utf8" ? std::vector<std::string>{"d:a" + e + "b", "done"}
                                                   : std::vector<std::string>{"d:a", "d:b", "done"};
    // In crlf-split, "a" is expected on its own although its last LF arrives in the same chunk as
    // "b". So a CR at the end of a chunk ends the line at once, and an LF that opens the next
    // chunk is dropped as part of it.
    EXPECT_EQ(events_of(c.name), expected) << c.name;
  }
}

TEST_F(Stream, BodiesThatAreNotEvents) {
  json plain = hm::test::chat_reply("whole answer", "m-2");
  // The outcome depends on what came before. Plain JSON is sent as one delta, and a last event
  // without its blank line or [DONE] is still read when the body ends. Unreadable text is an error
  // when nothing was sent, as in /junk, but is passed over after a delta, as in /junk-after-text.
  // An empty body simply ends with done.
  struct Case {
    const char* path;
    json plan;
    std::vector<std::string> events;
    std::string error;  // empty: ends with null
  } cases[] = {
      {"/plain", AiStandin::json_reply(200, plain), {"d:whole answer", "done"}, ""},
      {"/nodone", {{"status", 200}, {"body", delta_event("x") + "data: " + json({{"choices", {{{"text", "y"}}}}}).dump()}},
       {"d:x", "d:y", "done"}, ""},
      {"/empty", {{"status", 200}, {"body", ""}}, {"done"}, ""},
      {"/envelope", AiStandin::json_reply(200, {{"error", {{"message", "Rate limit reached"}}}}), {}, "Rate limit reached"},
      {"/junk", {{"status", 200}, {"body", "<html>oops</html>"}}, {}, "Failed to parse AI response: expected value at line 1 column 1"},
      {"/junk-after-text", {{"status", 200}, {"body", delta_event("t") + "garbage"}}, {"d:t", "done"}, ""},
      {"/nochoices", AiStandin::json_reply(200, {{"choices", json::array()}}), {}, "AI provider returned no choices."},
      {"/badchunk", {{"status", 200}, {"body", "data: {\"choices\": 5}\n\n"}}, {},
       "Failed to parse streamed AI response: invalid type: integer `5`, expected a sequence at line 1 column 13"},
      {"/429", AiStandin::json_reply(429, {{"error", {{"message", "Slow down"}}}}), {}, "Slow down"},
      {"/500", {{"status", 500}, {"body", "boom"}}, {}, "AI provider returned 500 Internal Server Error: boom"},
  };
  for (const auto& c : cases) {
    standin_->plan(c.path, c.plan);
    std::string id = std::string("id") + std::string(c.path).substr(1);
    auto result = start_stream(id, c.path).get();
    if (c.error.empty()) {
      EXPECT_TRUE(result.ok) << c.path << ": " << result.error;
    } else {
      EXPECT_EQ(result.error, c.error) << c.path;
    }
    // Compared for failures too: the failing cases here expect no events at all, so the error is
    // told only through the call's result.
    EXPECT_EQ(events_of(id), c.events) << c.path;
  }
}

TEST_F(Stream, ChunkTexts) {
  // Within a choice the delta comes before the text field, and choices are joined in order with
  // nothing between them.
  auto a = parse_stream_chunk(R"({"choices":[{"delta":{"content":"a"},"text":"b"},{"message":{"content":[{"text":"c"}]}}],"model":"m"})");
  EXPECT_EQ(a.text, "abc");
  EXPECT_EQ(a.model, "m");
  // Null content in a delta is accepted and adds no text; chunks that only announce the role look
  // like this.
  auto role_only = parse_stream_chunk(R"({"choices":[{"delta":{"role":"assistant","content":null},"finish_reason":null}]})");
  EXPECT_EQ(role_only.text, "");
  // Names are case-sensitive and must start the line, so "DATA: c" and " data: d" are ignored. The
  // space and CR after "b" are trimmed, and the values are joined with a line feed.
  EXPECT_EQ(sse_data_lines("id: 1\ndata: a\ndata:b \r\nDATA: c\n data: d"), "a\nb");
  // Data lines without any content give the same result as having no data line.
  EXPECT_EQ(sse_data_lines("data:\ndata:  "), std::nullopt);
  EXPECT_EQ(sse_data_lines("event: ping"), std::nullopt);
}

TEST_F(Stream, TheModelComesFromTheFirstChunkThatNamesOne) {
  standin_->plan("/model", {{"status", 200},
                            {"body", "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n" + delta_event("a") +
                                         "data: {\"choices\":[],\"model\":\"first\"}\n\n" + delta_event("b", "second") +
                                         "data: [DONE]\n\n"}});
  ASSERT_TRUE(start_stream("model", "/model").get().ok);
  std::vector<json> models;
  for (const auto& e : app_.recorded.events()) models.push_back(e.payload["model"]);
  // The role-only chunk and the one with empty choices cause no event. "a" goes out before any
  // model is known, hence null; "b" and done carry "first", since the later "second" does not
  // replace it. "a" and "b" stay separate events although they arrive in one body.
  EXPECT_EQ(models, (std::vector<json>{nullptr, "first", "first"}));
}

TEST_F(Stream, CancelClosesTheConnectionWithinASecond) {
  // With no [DONE] and the connection held open, this reply does not end by itself.
  standin_->plan("/long", {{"status", 200}, {"chunks", {{{"data", delta_event("x")}}}}, {"holdOpen", true}});
  auto call = start_stream("long", "/long");
  ASSERT_TRUE(wait_for_events("long", 1));
  // Taken before the cancel call, so the measured second includes the time the call itself needs.
  int64_t cancelled_at = now_ms();
  auto cancelled = invoke("cancel_assistant_completion_stream", {{"requestId", "long"}});
  EXPECT_EQ(cancelled.value, json(true));
  auto result = call.get(5s);
  EXPECT_EQ(result.error, "AI Help request stopped.");
  EXPECT_EQ(events_of("long"), std::vector<std::string>{"d:x"});  // no done event
  json rec;
  for (int i = 0; i < 100; ++i) {
    rec = standin_->requests_to("/long")[0];
    if (!rec["closedAtMs"].is_null()) break;
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(rec["closedAtMs"].is_null());
  EXPECT_LT(rec["closedAtMs"].get<int64_t>() - cancelled_at, 1000);
  // A cancel returns true only if it found a running stream: a repeat and an unknown id both give
  // false and are not errors.
  EXPECT_EQ(invoke("cancel_assistant_completion_stream", {{"requestId", "long"}}).value, json(false));
  EXPECT_EQ(invoke("cancel_assistant_completion_stream", {{"requestId", "unknown"}}).value, json(false));
  EXPECT_EQ(registry()->size(), 0u);

  // A cancel while the response head is still awaited.
  standin_->plan("/late", {{"status", 200}, {"delayMs", 5000}, {"body", ""}});
  auto waiting = start_stream("late", "/late");
  ASSERT_TRUE(standin_->await_requests("/late"));
  EXPECT_EQ(invoke("cancel_assistant_completion_stream", {{"requestId", "late"}}).value, json(true));
  EXPECT_EQ(waiting.get(2s).error, "AI Help request stopped.");
}

TEST_F(Stream, AReusedIdStopsTheOlderStreamOnly) {
  standin_->plan("/a", {{"status", 200}, {"chunks", {{{"data", delta_event("old")}}}}, {"holdOpen", true}});
  standin_->plan("/b", {{"status", 200},
                        {"chunks", {{{"data", delta_event("new")}}, {{"gate", "b"}, {"data", "data: [DONE]\n\n"}}}},
                        {"holdOpen", true}});
  auto older = start_stream("same", "/a");
  ASSERT_TRUE(wait_for_events("same", 1));
  auto newer = start_stream("same", "/b");
  EXPECT_EQ(older.get(5s).error, "AI Help request stopped.");
  // Both streams use one channel, so the older "d:old" counts as the first of the two events.
  ASSERT_TRUE(wait_for_events("same", 2));
  // Gives the older stream's cleanup time to run. If it removed the entry by id alone, the newer
  // stream would lose its own, and the size check below would see 0.
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(newer.ready());  // the older stream's end left the newer entry alone
  EXPECT_EQ(registry()->size(), 1u);
  standin_->release("b");
  auto result = newer.get();
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_EQ(events_of("same"), (std::vector<std::string>{"d:old", "d:new", "done"}));
  EXPECT_EQ(registry()->size(), 0u);
}

TEST_F(Stream, AnIdThatIsNotAnEventNameEndsWithTheEmitError) {
  standin_->plan("/s", {{"status", 200}, {"body", delta_event("Hi") + "data: [DONE]\n\n"}});
  // The id goes into the event name unchanged, so the space and "!" make the name invalid. The
  // first emit fails, and its error becomes the call's result.
  auto result = start_stream("bad id!", "/s").get();
  EXPECT_EQ(result.error, hm::host::invalid_event_name_error("assistant-stream:bad id!"));
  EXPECT_TRUE(app_.recorded.events().empty());
}

TEST_F(Stream, ChecksArgumentsAndTheTimeLimit) {
  json req = request_for("/s");
  req["model"] = "";
  EXPECT_EQ(invoke("request_assistant_completion_stream", {{"requestId", "x"}, {"request", req}}).error,
            "Assistant model is empty.");
  auto missing = invoke("request_assistant_completion_stream", {{"request", request_for("/s")}});
  EXPECT_NE(missing.error.find("`requestId`"), std::string::npos) << missing.error;
  EXPECT_TRUE(standin_->requests().empty());

  hm::http::set_time_limit_for_tests(hm::http::Limit::assistant_stream, 700ms);
  standin_->plan("/forever", {{"status", 200}, {"chunks", {{{"data", delta_event("x")}}}}, {"holdOpen", true}});
  auto result = start_stream("forever", "/forever").get();
  // Restored straight after the call and before the checks, so the short limit does not reach
  // later streams.
  hm::http::set_time_limit_for_tests(hm::http::Limit::assistant_stream, 120s);
  // The head and one delta had already arrived, so the timeout is reported as a failure while
  // reading.
  EXPECT_EQ(result.error.rfind("Failed while reading streamed AI response: ", 0), 0u) << result.error;
  EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
}

TEST_F(Stream, TheEventPayloadKeepsItsKeyOrder) {
  standin_->plan("/order", {{"status", 200}, {"body", delta_event("Hi") + "data: [DONE]\n\n"}});
  ASSERT_TRUE(start_stream("o-1", "/order").get().ok);
  auto events = app_.recorded.events();
  ASSERT_EQ(events.size(), 2u);
  // Compares the raw text because nlohmann::json sorts its keys, so comparing parsed values cannot
  // reveal a changed order.
  EXPECT_EQ(events[0].payload_text,
            R"({"requestId":"o-1","eventType":"delta","delta":"Hi","model":null,"error":null})");
  EXPECT_EQ(events[1].payload_text,
            R"({"requestId":"o-1","eventType":"done","delta":null,"model":null,"error":null})");
}

TEST_F(Stream, TheWholeReplyIsBoundedAndWhatArrivedStays) {
  // Twenty events of 1 MiB each: the fifteen that end within 16 MiB arrive, then the error.
  json chunks = json::array();
  // Each event is 1 MiB of text plus 46 bytes of wrapping. Fifteen fit in 16 MiB, but sixteen come
  // to 736 bytes more than that. The fifteenth has i = 14, hence the letter 'o' checked below.
  for (int i = 0; i < 20; ++i) chunks.push_back({{"data", delta_event(std::string(1u << 20, 'a' + i % 26))}});
  chunks.push_back({{"data", "data: [DONE]\n\n"}});
  standin_->plan("/long", {{"status", 200}, {"chunks", chunks}});
  auto long_stream = start_stream("l-1", "/long").get();
  EXPECT_EQ(long_stream.error, "Failed while reading streamed AI response: the reply body is larger than 16 MiB");
  auto events = events_of("l-1");
  ASSERT_EQ(events.size(), 15u);  // no done event
  EXPECT_EQ(events[14], "d:" + std::string(1u << 20, 'o'));

  // One line that never ends is cut the same way, and the connection is closed.
  standin_->plan("/endless", hm::test::sized_body_plan(200, "data: {\"choices\":[{\"text\":\"", "\"}]}\n\n", 64u << 20));
  auto endless = start_stream("e-1", "/endless").get();
  EXPECT_EQ(endless.error, "Failed while reading streamed AI response: the reply body is larger than 16 MiB");
  // The limit struck inside the first line, before any event was complete, so no text was sent.
  EXPECT_TRUE(events_of("e-1").empty());
  for (int i = 0; i < 100 && standin_->requests_to("/endless")[0]["closedAtMs"].is_null(); ++i)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(standin_->requests_to("/endless")[0]["completed"], false);

  // An error body is bounded the same way.
  standin_->plan("/big-error", hm::test::sized_body_plan(500, "{\"error\":\"", "\"}", 20u << 20));
  // The error body is read in another step than the stream, so the same limit appears under a
  // different prefix.
  EXPECT_EQ(start_stream("b-1", "/big-error").get().error,
            "Failed to read AI response body: the reply body is larger than 16 MiB");
}

TEST_F(Stream, AWindowThatGoesStopsTheStreamsItStarted) {
  standin_->plan("/held", {{"status", 200}, {"chunks", {{{"data", delta_event("x")}}}}, {"holdOpen", true}});
  auto first = start_stream("w-1", "/held", "assistant");
  auto second = start_stream("w-2", "/held", "assistant");
  auto other = start_stream("w-3", "/held", "settings");
  // Each stream must be running before the cancel, or a late one could start after it and go on.
  for (const char* id : {"w-1", "w-2", "w-3"}) ASSERT_TRUE(wait_for_events(id, 1)) << id;

  hm::assistant::cancel_window_requests(app_, "assistant");
  EXPECT_EQ(first.get(5s).error, "AI Help request stopped.");
  EXPECT_EQ(second.get(5s).error, "AI Help request stopped.");
  auto closed = [&] {
    int n = 0;
    for (const auto& r : standin_->requests_to("/held")) n += r["closedAtMs"].is_null() ? 0 : 1;
    return n;
  };
  for (int i = 0; i < 100 && closed() < 2; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(closed(), 2);
  EXPECT_FALSE(other.ready());  // another window's stream goes on
  EXPECT_EQ(registry()->size(), 1u);
  // Also ends the third stream, whose reply is held open and would not finish by itself.
  hm::assistant::cancel_window_requests(app_, "settings");
  EXPECT_EQ(other.get(5s).error, "AI Help request stopped.");
  EXPECT_EQ(registry()->size(), 0u);
}

TEST_F(Stream, QuittingStopsEveryStream) {
  standin_->plan("/held", {{"status", 200}, {"chunks", {{{"data", delta_event("x")}}}}, {"holdOpen", true}});
  auto first = start_stream("q-1", "/held", "assistant");
  auto second = start_stream("q-2", "/held", "settings");
  for (const char* id : {"q-1", "q-2"}) ASSERT_TRUE(wait_for_events(id, 1)) << id;
  // The two streams belong to different windows, so this shows that the owner plays no part here.
  hm::assistant::cancel_all_requests(app_);
  EXPECT_EQ(first.get(5s).error, "AI Help request stopped.");
  EXPECT_EQ(second.get(5s).error, "AI Help request stopped.");
  EXPECT_EQ(registry()->size(), 0u);
}
