/*
 * Builds the requests sent to the provider and reads what comes back, for the one-shot and the
 * streamed calls alike. The chat path parses the endpoint and adds headers and a JSON body; the
 * discovery path derives the address of the model list from the same endpoint and later picks the
 * model names out of the reply. On the way back, bytes become text and a failing status becomes a
 * message. The functions share no changing state, and a step that cannot go on throws
 * AssistantError.
 */
#include "assistant/transport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "http_client/body_text.h"
#include "http_client/timeouts.h"
#include "text/utf8.h"
#include "text/white_space.h"
#include "url/url.h"

#ifndef HM_PRODUCT_PAGE_URL
#define HM_PRODUCT_PAGE_URL "https://harrowmint.app"
#endif

namespace hm::assistant {

using nlohmann::json;

std::string_view product_page_url() { return HM_PRODUCT_PAGE_URL; }

bool is_success(long status) { return status >= 200 && status <= 299; }

std::string chat_request_body(const AssistantCompletionRequest& r, bool stream) {
  json user_content;
  if (r.reference_image_data_url) {
    // With a reference image the content is an array, the prompt first and then the image; without
    // one it is a plain string.
    user_content = json::array({
        json{{"text", r.user_prompt}, {"type", "text"}},
        json{{"image_url", {{"url", *r.reference_image_data_url}}}, {"type", "image_url"}},
    });
  } else {
    user_content = r.user_prompt;
  }
  json body = {
      {"messages", json::array({json{{"content", r.system_prompt}, {"role", "system"}},
                                json{{"content", user_content}, {"role", "user"}}})},
      {"model", r.model},
      {"stream", stream},
  };
  if (r.temperature) {
    // Widening keeps the float's exact value, so 0.7 is written as 0.699999988079071. A value that
    // is not finite becomes null, and an absent temperature leaves the key out.
    double widened = static_cast<double>(*r.temperature);
    body["temperature"] = std::isfinite(widened) ? json(widened) : json(nullptr);
  }
  // nlohmann keeps object members sorted by key and writes doubles in their shortest exact form.
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {

std::vector<http::Header> authorization(const std::string& api_key) {
  return {{"Authorization", "Bearer " + api_key}};
}

void add_title_and_referer(std::vector<http::Header>& headers, const std::string& provider) {
  headers.push_back({"X-Title", "Harrowmint"});
  // The provider string must match exactly, case included.
  if (provider == "openrouter") headers.push_back({"HTTP-Referer", std::string(product_page_url())});
}

}  // namespace

http::Request build_chat_request(const AssistantCompletionRequest& r, bool stream) {
  auto parsed = url::parse(r.endpoint);
  if (!parsed) throw AssistantError("AI request failed: " + parsed.error);
  // Some URLs parse well but have no host; they are refused here, before a transfer is started.
  if (!parsed.url->host() || parsed.url->host()->empty())
    throw AssistantError("AI request failed: URL has no host: " + parsed.url->href());
  http::Request out;
  out.method = "POST";
  out.url = parsed.url->href();
  out.headers = authorization(r.api_key);
  out.headers.push_back({"Content-Type", "application/json"});
  add_title_and_referer(out.headers, r.provider);
  out.body = chat_request_body(r, stream);
  // A streamed reply is bounded in total like a whole one: every event it carries reaches every
  // window, so an endless stream would otherwise cost each of them without limit.
  out.max_body_bytes = http::kAiReplyBodyLimit;
  return out;
}

// Derives the address of the model list from the endpoint's path: /v1/chat/completions,
// /v1/responses and /v1/other all give /v1/models, /api gives /api/models, and a path already
// ending in models keeps its segments.
std::string models_url(std::string_view endpoint) {
  auto parsed = url::parse(endpoint);
  if (!parsed) throw AssistantError("Invalid assistant endpoint URL: " + parsed.error);
  url::Url u = *parsed.url;
  if (u.has_opaque_path()) throw AssistantError("Assistant endpoint URL cannot be used for model discovery.");
  std::vector<std::string> segments = u.path_segments();
  const size_t n = segments.size();
  // Tested before the lone "completions" case, which would turn /v1/chat/completions into
  // /v1/chat/models.
  if (n >= 2 && segments[n - 2] == "chat" && segments[n - 1] == "completions") {
    segments.resize(n - 2);
    segments.push_back("models");
  } else if (n >= 1 && segments[n - 1] == "models") {
    // already the list
  } else if (n >= 1 && (segments[n - 1] == "responses" || segments[n - 1] == "completions")) {
    segments.pop_back();
    segments.push_back("models");
  } else {
    auto last_v1 = std::find(segments.rbegin(), segments.rend(), "v1");
    // base() of a reverse iterator points one past the element found, so the last v1 stays and
    // what follows it goes. Without a v1 the whole path is kept.
    if (last_v1 != segments.rend()) segments.erase(last_v1.base(), segments.end());
    segments.push_back("models");
  }
  u.set_path_segments(segments);
  return u.href();
}

http::Request build_models_request(const std::string& url, const AssistantModelsRequest& r) {
  http::Request out;
  out.method = "GET";
  out.url = url;
  out.headers = authorization(r.api_key);
  add_title_and_referer(out.headers, r.provider);
  out.max_body_bytes = http::kAiReplyBodyLimit;
  return out;
}

std::optional<std::string> model_id_from_entry(const json& entry) {
  const json* chosen = nullptr;
  if (entry.is_string()) {
    chosen = &entry;
  } else if (entry.is_object()) {
    auto id = entry.find("id");
    auto name = entry.find("name");
    // A string id wins over name even when it is blank: the entry then gives no result, and name
    // is not tried.
    if (id != entry.end() && id->is_string()) chosen = &*id;
    else if (name != entry.end() && name->is_string()) chosen = &*name;
  }
  if (!chosen) return std::nullopt;
  auto trimmed = hm::text::trim_white_space(chosen->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::vector<std::string> collect_model_ids(const json& value) {
  std::vector<std::string> ids;
  if (!value.is_object()) return ids;
  // When both lists are present, their entries are merged.
  for (const char* key : {"data", "models"}) {
    auto it = value.find(key);
    if (it == value.end() || !it->is_array()) continue;
    for (const auto& entry : *it)
      if (auto id = model_id_from_entry(entry)) ids.push_back(std::move(*id));
  }
  // unique drops only neighbouring duplicates, so the sort has to come first.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

std::string read_body_text(const http::WholeResponse& response, std::string_view label) {
  if (response.body_error) {
    // A body cut off by an error is still used if some of it arrived. An empty one is refused, and
    // so is one over the size limit, whatever it holds.
    if (response.body.empty() || response.too_large)
      throw AssistantError("Failed to read " + std::string(label) + " body: " + *response.body_error);
    std::fprintf(stderr, "Failed to fully read %s body, using partial content: %s\n", std::string(label).c_str(),
                 response.body_error->c_str());
  }
  return hm::text::utf8_lossy(response.body);
}

std::string provider_error_text(long status, const std::string& body, std::string_view fallback_prefix) {
  // The provider's own message is used alone when the body fits the envelope; otherwise the
  // prefix, the status and the whole body are joined.
  auto envelope = parse_assistant_error(body);
  if (envelope) return envelope->error.message;
  return std::string(fallback_prefix) + " " + http::status_with_reason(status) + ": " + body;
}

}  // namespace hm::assistant
