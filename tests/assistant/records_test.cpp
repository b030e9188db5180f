/*
 * Checks how the assistant's records are read, validated and written, by calling the functions
 * directly with no request sent. JSON values go through the strict reader into request records,
 * records become a URL, headers and an exact body text, and reply text is read back into content
 * or a provider's error message. The tests share no state beyond two small helpers. Error and body
 * texts are mostly compared whole, so a change of wording, key order or number format fails here.
 */
#include <gtest/gtest.h>

#include "assistant/records.h"
#include "assistant/transport.h"

using namespace hm::assistant;
namespace sj = hm::strict_json;
using nlohmann::json;

namespace {

// Holds the six keys that suffice for a successful read and none of the optional ones, so a test
// can add or spoil one key and know that the outcome comes from that key.
json full_request() {
  return {{"endpoint", "https://h/v1/chat/completions"}, {"apiKey", "k"}, {"model", "m"}, {"provider", "custom"},
          {"systemPrompt", "S"}, {"userPrompt", "U"}};
}

// Gives "<ok>" for a successful read, so a case that should fail but reads well shows up as a text
// mismatch.
std::string read_error(const json& value) {
  auto r = sj::from_value(completion_request_type(), value);
  return r ? "<ok>" : r.error().text();
}

}  // namespace

TEST(AssistantRecords, CompletionRequestReaderBothForms) {
  // The array form is positional: slot 6 is the temperature, given as the integer 1, and the null
  // in slot 7 leaves the image data URL unset.
  auto ok = sj::from_value(completion_request_type(),
                           json::array({"e", "k", "m", "openrouter", "S", "U", 1, nullptr, "image/png", "a.png"}));
  ASSERT_TRUE(ok) << ok.error().text();
  EXPECT_EQ(ok->provider, "openrouter");
  EXPECT_EQ(ok->temperature, 1.0f);  // an integer is taken as a float
  EXPECT_FALSE(ok->reference_image_data_url);
  EXPECT_EQ(ok->reference_image_name, "a.png");

  // An unknown key is skipped, and null for an optional field counts as absent.
  json extra = full_request();
  extra["unknown"] = {1, 2};
  extra["temperature"] = nullptr;
  EXPECT_EQ(read_error(extra), "<ok>");

  // With several fields absent, the first in field order is named. The array form needs all ten
  // slots even though the last four may be null, so six values fail just as eleven do.
  struct Case {
    json value;
    std::string error;
  } cases[] = {
      {json::object(), "missing field `endpoint`"},
      {json{{"endpoint", "e"}, {"model", "m"}}, "missing field `apiKey`"},
      {json{{"endpoint", "e"}, {"apiKey", "k"}, {"provider", "p"}, {"systemPrompt", "s"}, {"userPrompt", "u"}},
       "missing field `model`"},
      {json::array({"e", "k", "m", "p", "S", "U"}),
       "invalid length 6, expected struct AssistantCompletionRequest with 10 elements"},
      {json::array({"e", "k", "m", "p", "S", "U", nullptr, nullptr, nullptr, nullptr, "x"}),
       "invalid length 11, expected fewer elements in array"},
      {[] { auto r = full_request(); r["apiKey"] = 5; return r; }(), "invalid type: integer `5`, expected a string"},
      {"text", "invalid type: string \"text\", expected struct AssistantCompletionRequest"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_error(c.value), c.error) << c.value.dump();

  auto models = sj::from_value(models_request_type(), json::array({"e", "k"}));
  ASSERT_FALSE(models);
  EXPECT_EQ(models.error().text(), "invalid length 2, expected struct AssistantModelsRequest with 3 elements");
  models = sj::from_value(models_request_type(), json{{"apiKey", "k"}});
  EXPECT_EQ(models.error().text(), "missing field `endpoint`");
}

TEST(AssistantRecords, ChecksTrimOnlyForTheCheck) {
  // Turns the thrown error into text. An unset model differs from an empty one: it skips the model
  // check.
  auto error_of = [](std::string e, std::string k, std::optional<std::string> m) -> std::string {
    try {
      validate_assistant_request(e, k, m);
    } catch (const AssistantError& err) {
      return err.what();
    }
    return "<ok>";
  };
  // All three values are blank here and the endpoint is named, so it is checked first; two lines
  // on, the key is named before the model.
  EXPECT_EQ(error_of("   ", "", std::string("")), "Assistant endpoint is empty.");
  EXPECT_EQ(error_of("\xE3\x80\x80\t", "k", std::string("m")), "Assistant endpoint is empty.");  // U+3000
  EXPECT_EQ(error_of("e", "\xC2\xA0", std::string("")), "Assistant API key is empty.");        // U+00A0
  EXPECT_EQ(error_of("e", "k", std::string(" \n")), "Assistant model is empty.");
  EXPECT_EQ(error_of("e", "k", std::nullopt), "<ok>");
  EXPECT_EQ(error_of("e", "k ", std::string("m")), "<ok>");

  AssistantCompletionRequest r;
  r.endpoint = "  https://h/v1/chat/completions  ";
  r.api_key = "k ";
  r.model = "m";
  r.provider = "custom";
  // The spaces around the endpoint are gone from the URL, while the key's trailing space reaches
  // the header.
  auto request = build_chat_request(r, false);
  EXPECT_EQ(request.url, "https://h/v1/chat/completions");
  EXPECT_EQ(request.headers[0].value, "Bearer k ");  // the key is sent as given
}

TEST(AssistantRecords, ChatBodyExactly) {
  AssistantCompletionRequest r;
  r.model = "M";
  r.system_prompt = "S";
  r.user_prompt = "U";
  // Keys come out in alphabetical order at each level, and an unset option leaves no key instead
  // of a null.
  EXPECT_EQ(chat_request_body(r, true),
            R"({"messages":[{"content":"S","role":"system"},{"content":"U","role":"user"}],"model":"M","stream":true})");
  r.temperature = 0.7f;
  // 0.7f has no exact binary form, so widening it to a double gives 0.699999988079071 in the body.
  EXPECT_EQ(chat_request_body(r, false),
            R"({"messages":[{"content":"S","role":"system"},{"content":"U","role":"user"}],"model":"M","stream":false,"temperature":0.699999988079071})");
  // JSON cannot express infinity, so it is written as null.
  struct Case {
    float t;
    const char* written;
  } temps[] = {{0.2f, "0.20000000298023224"}, {0.5f, "0.5"}, {1.0f, "1.0"}, {INFINITY, "null"}};
  for (const auto& c : temps) {
    r.temperature = c.t;
    auto body = json::parse(chat_request_body(r, false));
    EXPECT_EQ(body["temperature"].dump(), c.written);
  }
  // With an image, the user content changes from a plain string to a list of a text part and an
  // image part. The MIME type and file name do not appear in the body.
  r.temperature.reset();
  r.reference_image_data_url = "data:image/png;base64,AAAA";
  r.reference_image_mime_type = "image/png";
  r.reference_image_name = "x.png";
  EXPECT_EQ(chat_request_body(r, false),
            R"({"messages":[{"content":"S","role":"system"},{"content":[{"text":"U","type":"text"},{"image_url":{"url":"data:image/png;base64,AAAA"},"type":"image_url"}],"role":"user"}],"model":"M","stream":false})");
}

TEST(AssistantRecords, ReplyReadersAndContentText) {
  // The image part has no text and is skipped without leaving an empty line between "a" and "b".
  auto r = parse_assistant_response(
      R"({"choices":[{"message":{"content":[{"type":"text","text":"a"},{"type":"image"},{"text":"b"}]}}]})");
  ASSERT_TRUE(r) << r.error().text();
  EXPECT_EQ(join_content_parts(r->choices[0].message.content), "a\nb");
  EXPECT_FALSE(r->model);
  EXPECT_EQ(join_content_parts(AssistantApiContent(std::vector<AssistantApiContentPart>{})), "");

  // Null is neither a string nor a list of parts, so the whole reply is refused.
  auto null_content = parse_assistant_response(R"({"choices":[{"message":{"content":null}}]})");
  ASSERT_FALSE(null_content);
  EXPECT_NE(null_content.error().text().find("data did not match any variant of untagged enum AssistantApiContent"),
            std::string::npos)
      << null_content.error().text();
  // The object takes 14 characters and the space is the 15th, so the stray x is column 16, counted
  // from 1. White space after the value is accepted, as the array case below shows.
  auto trailing = parse_assistant_response(R"({"choices":[]} x)");
  ASSERT_FALSE(trailing);
  EXPECT_EQ(trailing.error().text(), "trailing characters at line 1 column 16");
  EXPECT_TRUE(parse_assistant_response("[[], null]\n "));  // array form

  auto env = parse_assistant_error(R"({"error":{"message":"bad key","code":401}})");
  ASSERT_TRUE(env);
  EXPECT_EQ(env->error.message, "bad key");
  EXPECT_FALSE(parse_assistant_error(R"({"error":"bad key"})"));
}

TEST(AssistantRecords, ProviderErrorText) {
  // A readable error message is used alone. Otherwise the text is built from the prefix, status,
  // reason phrase and raw body, and an empty body still leaves the colon and space at the end.
  EXPECT_EQ(provider_error_text(401, R"({"error":{"message":"Invalid key"}})", "AI provider returned"), "Invalid key");
  EXPECT_EQ(provider_error_text(502, "<html>bad</html>", "AI provider returned"),
            "AI provider returned 502 Bad Gateway: <html>bad</html>");
  EXPECT_EQ(provider_error_text(404, "", "Model discovery returned"), "Model discovery returned 404 Not Found: ");
  EXPECT_EQ(provider_error_text(599, "x", "AI provider returned"), "AI provider returned 599 <unknown status code>: x");
}
