#include <chrono>
#include <thread>

#include "fixture.h"
#include "large_body.h"
#include "http_client/timeouts.h"

using hm::test::AiStandin;
using hm::test::chat_reply;
using nlohmann::json;
using namespace std::chrono_literals;

class Completion : public hm::test::AssistantTest {};

TEST_F(Completion, SendsTheRequestExactlyAndReturnsTheFirstChoice) {
  // The second choice is there to show that only the first one is returned.
  json two = chat_reply("first");
  two["choices"].push_back({{"message", {{"content", "second"}}}});
  standin_->plan("/v1/chat/completions", AiStandin::json_reply(200, two));
  json req = request_for("/v1/chat/completions", true);
  req["provider"] = "openrouter";
  req["temperature"] = 0.2;
  req["apiKey"] = "sk-secret";
  auto result = invoke("request_assistant_completion", {{"request", req}});
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.value, json({{"content", "first"}, {"model", "m-1"}}));

  auto recorded = standin_->requests_to("/v1/chat/completions");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["method"], "POST");
  EXPECT_TRUE(recorded[0]["tls"].get<bool>());
  // The body is compared as text, so key order counts. The temperature 0.2 goes out as
  // 0.20000000298023224, which is the nearest single-precision value written with double
  // precision.
  EXPECT_EQ(recorded[0]["body"],
            R"({"messages":[{"content":"S","role":"system"},{"content":"U","role":"user"}],"model":"m-1","stream":false,"temperature":0.20000000298023224})");
  std::vector<std::pair<std::string, std::string>> headers;
  // Host and Content-Length follow from the address and the body, so they are left out; the
  // remaining headers must match in order.
  for (auto& h : recorded[0]["rawHeaders"])
    if (h[0] != "Host" && h[0] != "Content-Length") headers.emplace_back(h[0], h[1]);
  EXPECT_EQ(headers, (std::vector<std::pair<std::string, std::string>>{
                         {"Accept", "*/*"},
                         {"Authorization", "Bearer sk-secret"},
                         {"Content-Type", "application/json"},
                         {"X-Title", "Harrowmint"},
                         {"HTTP-Referer", HM_PRODUCT_PAGE_URL}}));

  // Any other provider text, even one differing only in case, sends no referer.
  req["provider"] = "OpenRouter";
  // The plan still answers a second call, and the record keeps both requests, so index 1 below is
  // this one.
  ASSERT_TRUE(invoke("request_assistant_completion", {{"request", req}}).ok);
  for (auto& h : standin_->requests_to("/v1/chat/completions")[1]["rawHeaders"]) EXPECT_NE(h[0], "HTTP-Referer");
}

TEST_F(Completion, TheKeyGoesOutExactlyAsGiven) {
  standin_->plan("/raw/chat/completions", {{"status", 200}, {"body", chat_reply("ok").dump()}});
  json req = request_for("/x");
  req["endpoint"] = standin_->raw_url("/raw/chat/completions");
  req["apiKey"] = "sk-with-space ";  // passes the check and is sent with its space
  auto result = invoke("request_assistant_completion", {{"request", req}});
  ASSERT_TRUE(result.ok) << result.error;
  auto recorded = standin_->requests_to("/raw/chat/completions");
  ASSERT_EQ(recorded.size(), 1u);
  // Looks at the head as it came over the wire, because header parsers commonly strip the trailing
  // space this test is about.
  std::string head = recorded[0]["rawHead"];
  EXPECT_NE(head.find("\r\nAuthorization: Bearer sk-with-space \r\n"), std::string::npos) << head;
  EXPECT_EQ(head.find("Expect:"), std::string::npos) << head;
}

TEST_F(Completion, RepliesAndTheirErrors) {
  // Text parts are joined with a newline and parts without text are skipped, so "a", an image and
  // "b" give "a\nb". A reply without a model gives null, and empty content is still a success. For
  // an error status the provider's own message is used when there is one, else the status line and
  // the body.
  struct Case {
    const char* path;
    json plan;
    json value;          // expected result, or null when an error is expected
    std::string error;
  } cases[] = {
      {"/none", AiStandin::json_reply(200, {{"choices", json::array()}, {"model", "m"}}), nullptr,
       "AI provider returned no choices."},
      {"/nomodel", AiStandin::json_reply(200, chat_reply("x", nullptr)), json({{"content", "x"}, {"model", nullptr}}), ""},
      {"/parts", AiStandin::json_reply(200, chat_reply(json::array({{{"type", "text"}, {"text", "a"}}, {{"type", "image"}}, {{"text", "b"}}}))),
       json({{"content", "a\nb"}, {"model", "m-1"}}), ""},
      {"/empty", AiStandin::json_reply(200, chat_reply("")), json({{"content", ""}, {"model", "m-1"}}), ""},
      {"/notjson", {{"status", 200}, {"body", "hello"}}, nullptr, "Failed to parse AI response: expected value at line 1 column 1"},
      {"/nullcontent", AiStandin::json_reply(200, {{"choices", {{{"message", {{"content", nullptr}}}}}}}), nullptr,
       "Failed to parse AI response: data did not match any variant of untagged enum AssistantApiContent at line 1 column "},
      {"/401", AiStandin::json_reply(401, {{"error", {{"message", "Invalid API key provided."}, {"type", "auth"}}}}), nullptr,
       "Invalid API key provided."},
      {"/502", {{"status", 502}, {"body", "<html><h1>502</h1></html>"}}, nullptr,
       "AI provider returned 502 Bad Gateway: <html><h1>502</h1></html>"},
      {"/redirect", {{"status", 307}, {"location", "/elsewhere"}, {"body", ""}}, nullptr,
       "AI provider returned 307 Temporary Redirect: "},
  };
  for (const auto& c : cases) {
    standin_->plan(c.path, c.plan);
    auto result = invoke("request_assistant_completion", {{"request", request_for(c.path)}});
    // A null value marks a case that must fail; its error text is then compared instead.
    if (c.value.is_null()) {
      EXPECT_FALSE(result.ok) << c.path;
      // A text ending in "column " is checked up to the reader's column.
      if (c.error.size() > 7 && c.error.substr(c.error.size() - 7) == "column ")
        EXPECT_EQ(result.error.substr(0, c.error.size()), c.error) << c.path;
      else
        EXPECT_EQ(result.error, c.error) << c.path;
    } else {
      EXPECT_TRUE(result.ok) << c.path << ": " << result.error;
      EXPECT_EQ(result.value, c.value) << c.path;
    }
  }
  EXPECT_TRUE(standin_->requests_to("/elsewhere").empty());  // the key never follows a redirect
}

TEST_F(Completion, ChecksComeBeforeAnyNetwork) {
  // Each change is laid over a valid request. The first three cases blank several fields at once
  // or one alone, which fixes the order of the checks: endpoint, then key, then model.
  struct Case {
    json change;
    std::string error;
  } cases[] = {
      {{{"endpoint", "   "}, {"apiKey", ""}, {"model", ""}}, "Assistant endpoint is empty."},
      {{{"apiKey", "\t"}, {"model", ""}}, "Assistant API key is empty."},
      {{{"model", " "}}, "Assistant model is empty."},
      {{{"endpoint", "not a url"}}, "AI request failed: relative URL without a base"},
      // The key never goes to the host in front of an encoded NUL.
      {{{"endpoint", "http://127.0.0.1%00\xC3\xA9.attacker.test:" + std::to_string(standin_->http_port()) +
                         "/v1/chat/completions"}},
       "AI request failed: invalid domain character"},
      {{{"model", 5}},
       "invalid args `request` for command `request_assistant_completion`: invalid type: integer `5`, expected a string"},
  };
  for (const auto& c : cases) {
    json req = request_for("/v1/chat/completions");
    // Replaces only the fields named in the change, so {"model": " "} keeps a valid endpoint and
    // key and can fail on the model alone.
    req.update(c.change);
    auto result = invoke("request_assistant_completion", {{"request", req}});
    EXPECT_EQ(result.error, c.error) << c.change.dump();
  }
  EXPECT_TRUE(standin_->requests().empty());
  auto missing = invoke("request_assistant_completion", json::object());
  EXPECT_NE(missing.error.find("`request`"), std::string::npos) << missing.error;
  auto refused = invoke("request_assistant_completion", {{"request", request_for("/x")}});
  (void)refused;
  json req = request_for("/x");
  req["endpoint"] = "http://127.0.0.1:1/v1/chat/completions";
  auto down = invoke("request_assistant_completion", {{"request", req}});
  EXPECT_EQ(down.error.rfind("AI request failed: ", 0), 0u) << down.error;
}

TEST_F(Completion, APartialBodyIsUsedAsFarAsItArrived) {
  std::string body = chat_reply("partial").dump();
  // The header promises 100 bytes more than are sent before the connection is dropped. The client
  // sees a broken transfer, yet the JSON it holds is complete and can be parsed.
  standin_->plan("/cut", {{"status", 200},
                          {"headers", {{"Content-Length", std::to_string(body.size() + 100)}}},
                          {"chunks", {{{"data", body}}}},
                          {"destroyAfterChunks", true}});
  // The warning goes to stderr, so capturing has to start before the call and end before the text
  // is checked.
  testing::internal::CaptureStderr();
  auto result = invoke("request_assistant_completion", {{"request", request_for("/cut")}});
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.value["content"], "partial");
  EXPECT_EQ(err.rfind("Failed to fully read AI response body, using partial content: ", 0), 0u) << err;

  // Here the connection drops before a single body byte, so there is nothing to fall back on and
  // the read error is returned.
  standin_->plan("/cut-early", {{"status", 200},
                                {"headers", {{"Content-Length", "100"}}},
                                {"chunks", json::array()},
                                {"destroyAfterChunks", true}});
  auto early = invoke("request_assistant_completion", {{"request", request_for("/cut-early")}});
  EXPECT_EQ(early.error.rfind("Failed to read AI response body: ", 0), 0u) << early.error;
}

TEST_F(Completion, TimeLimitAndConcurrency) {
  // The limit is shared by the whole process, so it is put back at the end of the test. With 800
  // ms set, the 5-second reply is certain to run into it.
  hm::http::set_time_limit_for_tests(hm::http::Limit::assistant_completion, 800ms);
  standin_->plan("/slow", {{"status", 200}, {"delayMs", 5000}, {"body", chat_reply("late").dump()}});
  standin_->plan("/fast", AiStandin::json_reply(200, chat_reply("quick")));
  auto slow1 = start("request_assistant_completion", {{"request", request_for("/slow")}});
  auto slow2 = start("request_assistant_completion", {{"request", request_for("/slow")}});
  ASSERT_TRUE(standin_->await_requests("/slow", 2));
  auto begun = std::chrono::steady_clock::now();
  auto fast = invoke("request_assistant_completion", {{"request", request_for("/fast")}});
  EXPECT_TRUE(fast.ok) << fast.error;
  // The bound lies below the 800 ms limit, so a fast call that had to wait for a slow one to time
  // out would normally exceed it.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, 500ms);
  EXPECT_FALSE(slow1.ready());
  EXPECT_FALSE(slow2.ready());
  for (auto* slow : {&slow1, &slow2}) {
    // Returns once the time limit ends the call, well before the 20 seconds this wait allows by
    // default.
    auto r = slow->get();
    EXPECT_EQ(r.error.rfind("AI request failed: ", 0), 0u) << r.error;
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  }
  hm::http::set_time_limit_for_tests(hm::http::Limit::assistant_completion, 180s);
}

TEST_F(Completion, RepliesStopAtSixteenMebibytes) {
  constexpr size_t kLimit = 16u << 20;
  standin_->plan("/at-limit", hm::test::sized_chat_reply_plan(kLimit));
  auto at = invoke("request_assistant_completion", {{"request", request_for("/at-limit")}});
  ASSERT_TRUE(at.ok) << at.error.substr(0, 200);
  // Of the 16777216 bytes, 40 are the JSON around the content, which leaves 16777176 characters.
  // Getting all of them shows that a reply of exactly the limit is not cut.
  EXPECT_EQ(at.value["content"].get<std::string>().size(), kLimit - 40);

  // One byte more, as a reply or as an error body, is refused whatever arrived, and the
  // connection is closed before the stand-in has written it all.
  const std::string refused = "Failed to read AI response body: the reply body is larger than 16 MiB";
  standin_->plan("/over", hm::test::sized_chat_reply_plan(kLimit + 1));
  EXPECT_EQ(invoke("request_assistant_completion", {{"request", request_for("/over")}}).error, refused);
  // An error body of 64 MiB with status 500 meets the same limit, and the size message replaces
  // the usual one naming the status.
  standin_->plan("/huge-error", hm::test::sized_chat_reply_plan(64u << 20, 500));
  EXPECT_EQ(invoke("request_assistant_completion", {{"request", request_for("/huge-error")}}).error, refused);
  ASSERT_TRUE(standin_->await_requests("/huge-error"));
  for (int i = 0; i < 100 && standin_->requests_to("/huge-error")[0]["closedAtMs"].is_null(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(standin_->requests_to("/huge-error")[0]["completed"], false);
}
