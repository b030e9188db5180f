#include "assistant/transport.h"
#include "fixture.h"
#include "large_body.h"

using namespace hm::assistant;
using hm::test::AiStandin;
using nlohmann::json;

TEST(ModelsAddress, DerivedFromTheEndpoint) {
  // A known ending such as /chat/completions or /responses gives way to /models, and /v1/engines/x
  // is cut back to /v1; other paths just gain /models. Matching is case-sensitive, so
  // /V1/Chat/Completions is extended, not replaced. The query and fragment stay, while outer
  // spaces and the default port 443 go, and scheme and host become lower case.
  struct Case {
    const char* endpoint;
    const char* models;
  } cases[] = {
      {"https://h/v1/chat/completions", "https://h/v1/models"},
      {"https://h/api/v1/chat/completions", "https://h/api/v1/models"},
      {"https://h/openai/v1/responses", "https://h/openai/v1/models"},
      {"https://h/v1/models", "https://h/v1/models"},
      {"https://h/compatible-mode/v1", "https://h/compatible-mode/v1/models"},
      {"https://h/v1/engines/x", "https://h/v1/models"},
      {"https://h/v1beta/openai/chat/completions", "https://h/v1beta/openai/models"},
      {"https://h/", "https://h/models"},
      {"https://h", "https://h/models"},
      {"https://h/v1/", "https://h/v1/models"},
      {"https://h/chat", "https://h/chat/models"},
      {"https://h/completions", "https://h/models"},
      {"https://h/V1/Chat/Completions", "https://h/V1/Chat/Completions/models"},
      {"https://h/v1/chat/completions?api-version=2&x#frag", "https://h/v1/models?api-version=2&x#frag"},
      {" HTTPS://H:443/v1/chat/completions ", "https://h/v1/models"},
  };
  for (const auto& c : cases) EXPECT_EQ(models_url(c.endpoint), c.models) << c.endpoint;

  // Answers "<ok>" when nothing is thrown, so an endpoint accepted by mistake shows up as a text
  // mismatch.
  auto error_of = [](const char* endpoint) -> std::string {
    try {
      models_url(endpoint);
    } catch (const AssistantError& e) {
      return e.what();
    }
    return "<ok>";
  };
  // A mailto address parses as a URL but has no path to extend, so it gets its own message. The
  // next two fail in parsing itself: one has no scheme, the other a port above 65535.
  EXPECT_EQ(error_of("mailto:someone@example.com"), "Assistant endpoint URL cannot be used for model discovery.");
  EXPECT_EQ(error_of("api.example.com/v1"), "Invalid assistant endpoint URL: relative URL without a base");
  EXPECT_EQ(error_of("https://h:99999/v1"), "Invalid assistant endpoint URL: invalid port number");
}

TEST(ModelsAddress, IdsFromEntries) {
  // Both lists are merged, trimmed, sorted and freed of duplicates, so "  a " and "a" give one
  // entry. A numeric id falls back to the name, giving "Z", but a blank id does not, so "hidden"
  // is dropped. The no-break space after "d" is trimmed too. Sorting goes by character code, which
  // puts "B" and "Z" before "a".
  auto ids = collect_model_ids(json::parse(R"({
    "data": [{"id": "  a "}, {"name": "b"}, {"id": ""}, 7, {"id": "   ", "name": "hidden"}, {"id": 3, "name": "Z"}, "c"],
    "models": ["a", "B", {"name": " d\u00a0"}, null]
  })"));
  EXPECT_EQ(ids, (std::vector<std::string>{"B", "Z", "a", "b", "c", "d"}));
  // A bare array at the top, or a "data" that is not an array, yields no ids instead of an error.
  EXPECT_TRUE(collect_model_ids(json::array({"a"})).empty());
  EXPECT_TRUE(collect_model_ids(json{{"data", "a"}}).empty());
}

class ModelsCommand : public hm::test::AssistantTest {
 protected:
  json models_request(const std::string& endpoint, const std::string& provider = "custom") {
    return {{"request", {{"endpoint", endpoint}, {"apiKey", "sk-1"}, {"provider", provider}}}};
  }
};

TEST_F(ModelsCommand, FetchesTheDerivedAddressWithTheKey) {
  // "a-model" stands in both lists and must come back once.
  standin_->plan("/api/v1/models",
                 AiStandin::json_reply(200, {{"data", {{{"id", "z-model"}}, {{"id", "a-model"}}}},
                                             {"models", {"a-model", "M"}}}));
  auto result = invoke("request_assistant_models",
                       models_request(standin_->https_url("/api/v1/chat/completions?x=1"), "openrouter"));
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.value, json({{"endpoint", standin_->https_url("/api/v1/models?x=1")},
                                {"models", {"M", "a-model", "z-model"}}}));
  // Requests are found by path alone, while the recorded url keeps the query, so the next checks
  // can prove that ?x=1 was carried over.
  auto recorded = standin_->requests_to("/api/v1/models");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["method"], "GET");
  EXPECT_EQ(recorded[0]["url"], "/api/v1/models?x=1");
  EXPECT_EQ(recorded[0]["body"], "");
  std::vector<std::pair<std::string, std::string>> headers;
  for (auto& h : recorded[0]["rawHeaders"])
    if (h[0] != "Host") headers.emplace_back(h[0], h[1]);
  EXPECT_EQ(headers, (std::vector<std::pair<std::string, std::string>>{
                         {"Accept", "*/*"},
                         {"Authorization", "Bearer sk-1"},
                         {"X-Title", "Harrowmint"},
                         {"HTTP-Referer", HM_PRODUCT_PAGE_URL}}));
}

TEST_F(ModelsCommand, FailuresInOrder) {
  standin_->plan("/a/models", AiStandin::json_reply(404, {{"error", {{"message", "No such endpoint"}}}}));
  standin_->plan("/b/models", {{"status", 404}, {"body", "<html>nope</html>"}});
  standin_->plan("/c/models", {{"status", 200}, {"body", "{\"data\": [}"}});
  standin_->plan("/d/models", {{"status", 200}, {"body", "[\"a\"]"}});
  // The cases also fix the order of the checks: the endpoint "e" is no valid URL, yet the empty
  // key is what gets reported, so the key is checked before the address is parsed. In the broken
  // JSON of /c/models the stray brace is the 11th character, hence column 11.
  struct Case {
    json args;
    std::string error;  // empty: success with no models
  } cases[] = {
      {models_request(" "), "Assistant endpoint is empty."},
      {json{{"request", {{"endpoint", "e"}, {"apiKey", ""}, {"provider", "p"}}}}, "Assistant API key is empty."},
      {json{{"request", {{"endpoint", "e"}, {"apiKey", "k"}}}},
       "invalid args `request` for command `request_assistant_models`: missing field `provider`"},
      {models_request("not a url"), "Invalid assistant endpoint URL: relative URL without a base"},
      {models_request("http://127.0.0.1%00\xC3\xA9.attacker.test:" + std::to_string(standin_->http_port()) + "/v1"),
       "Invalid assistant endpoint URL: invalid domain character"},
      {models_request("mailto:x@y"), "Assistant endpoint URL cannot be used for model discovery."},
      {models_request(standin_->http_url("/a/chat/completions")), "No such endpoint"},
      {models_request(standin_->http_url("/b/chat/completions")),
       "Model discovery returned 404 Not Found: <html>nope</html>"},
      {models_request(standin_->http_url("/c/completions")),
       "Failed to parse models response: expected value at line 1 column 11"},
      {models_request(standin_->http_url("/d/responses")), ""},
  };
  for (const auto& c : cases) {
    auto result = invoke("request_assistant_models", c.args);
    if (c.error.empty()) {
      // Valid JSON of another shape, here a bare array, counts as a success with an empty list.
      ASSERT_TRUE(result.ok) << result.error;
      EXPECT_EQ(result.value["models"], json::array());
    } else {
      EXPECT_FALSE(result.ok) << c.args.dump();
      EXPECT_EQ(result.error, c.error) << c.args.dump();
    }
  }
  // Only the prefix is compared, since the rest is the connection error's own text.
  auto refused = invoke("request_assistant_models", models_request("http://127.0.0.1:1/v1"));
  EXPECT_EQ(refused.error.rfind("Model discovery failed: ", 0), 0u) << refused.error;
}

TEST_F(ModelsCommand, AListPastSixteenMebibytesIsRefused) {
  // The body is 16777217 bytes, one more than 16 MiB.
  standin_->plan("/big/models", hm::test::sized_body_plan(200, R"({"data":[")", R"("]})", (16u << 20) + 1));
  auto result = invoke("request_assistant_models", models_request(standin_->http_url("/big/chat/completions")));
  EXPECT_EQ(result.error, "Failed to read models response body: the reply body is larger than 16 MiB");
}
