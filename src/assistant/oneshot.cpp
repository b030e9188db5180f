// One-shot chat completion and model discovery.
#include "assistant/assistant.h"
#include "assistant/transport.h"
#include "http_client/timeouts.h"
#include "strict_json/strict_json.h"

namespace hm::assistant {

using nlohmann::json;

nlohmann::json AssistantCompletionResult::to_json() const {
  json out = json::object();
  out["content"] = content;
  // A missing model is written as null, so the key is there in either case.
  out["model"] = model ? json(*model) : json(nullptr);
  return out;
}

nlohmann::json AssistantModelsResult::to_json() const {
  json out = json::object();
  out["endpoint"] = endpoint;
  out["models"] = models;
  return out;
}

namespace {

http::Client make_client(http::Limit limit) {
  auto client = http::Client::create(http::time_limit(limit));
  // create gives either a client or an error text. The text is looked for first, since std::get on
  // the wrong alternative throws bad_variant_access, which the command handlers do not translate.
  if (auto* error = std::get_if<std::string>(&client)) throw AssistantError("Failed to create AI client: " + *error);
  return std::get<http::Client>(client);
}

}  // namespace

// Each step can end the request with its own message, in the order validation, client, URL,
// sending, body, status, JSON, choices. Nothing is retried.
boost::asio::awaitable<AssistantCompletionResult> request_assistant_completion(AssistantCompletionRequest request) {
  validate_assistant_request(request.endpoint, request.api_key, request.model);
  http::Client client = make_client(http::Limit::assistant_completion);
  http::TransferHandle transfer = client.start(build_chat_request(request, false));
  http::WholeResponse response = co_await http::read_whole(transfer);
  if (response.send_error) throw AssistantError("AI request failed: " + *response.send_error);
  // The body is read before the status is checked, because a failing status takes its message from
  // the body.
  std::string body = read_body_text(response, "AI response");
  if (!is_success(response.head.status))
    throw AssistantError(provider_error_text(response.head.status, body, "AI provider returned"));
  auto parsed = parse_assistant_response(body);
  if (!parsed) throw AssistantError("Failed to parse AI response: " + parsed.error().text());
  // Guards front() below; choices after the first are ignored.
  if (parsed->choices.empty()) throw AssistantError("AI provider returned no choices.");
  AssistantCompletionResult result;
  result.content = join_content_parts(parsed->choices.front().message.content);
  result.model = parsed->model;
  co_return result;
}

boost::asio::awaitable<AssistantModelsResult> request_assistant_models(AssistantModelsRequest request) {
  // Discovery has no model to check, and nullopt skips that test.
  validate_assistant_request(request.endpoint, request.api_key, std::nullopt);
  AssistantModelsResult result;
  // The derived URL is both the address requested and the endpoint answered to the page. An
  // unusable endpoint throws here, before a client is made.
  result.endpoint = models_url(request.endpoint);
  http::Client client = make_client(http::Limit::assistant_models);
  http::TransferHandle transfer = client.start(build_models_request(result.endpoint, request));
  http::WholeResponse response = co_await http::read_whole(transfer);
  if (response.send_error) throw AssistantError("Model discovery failed: " + *response.send_error);
  std::string body = read_body_text(response, "models response");
  if (!is_success(response.head.status))
    throw AssistantError(provider_error_text(response.head.status, body, "Model discovery returned"));
  // Read as plain JSON and not through a strict record, because collect_model_ids accepts several
  // shapes. A valid value without usable entries gives an empty list, not an error.
  auto value = strict_json::parse(body);
  if (!value) throw AssistantError("Failed to parse models response: " + value.error().text());
  result.models = collect_model_ids(*value);
  co_return result;
}

}  // namespace hm::assistant
