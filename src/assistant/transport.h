#pragma once
// What the assistant commands share on the wire: the chat-completion request, the
// model-list address and request, reading a reply body and the error text of a failed reply.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/records.h"
#include "http_client/client.h"

namespace hm::assistant {

// The product's public page, sent as "HTTP-Referer" to OpenRouter (a build setting).
std::string_view product_page_url();

// The JSON body of a chat completion (members in byte order of their keys, compact).
std::string chat_request_body(const AssistantCompletionRequest& request, bool stream);

// The whole POST. The endpoint is parsed as a URL; a failure is "AI request failed: {}".
http::Request build_chat_request(const AssistantCompletionRequest& request, bool stream);

// The model-list address derived from the endpoint ("Invalid assistant endpoint URL: {}",
// "Assistant endpoint URL cannot be used for model discovery.").
std::string models_url(std::string_view endpoint);

http::Request build_models_request(const std::string& url, const AssistantModelsRequest& request);

// A model id from one list entry: a string, or an object's "id" (else "name"), trimmed.
std::optional<std::string> model_id_from_entry(const nlohmann::json& entry);
// The sorted, distinct ids of a models reply value ("data" then "models").
std::vector<std::string> collect_model_ids(const nlohmann::json& value);

// The body as text; a read failure after some bytes is reported on standard error and the
// partial body used, one before any byte is "Failed to read {label} body: {}", and so is a body
// past its limit, whatever arrived.
std::string read_body_text(const http::WholeResponse& response, std::string_view label);

// The error of a reply whose status is not 2xx: the provider's envelope message, or the
// fallback template ("... {} ...: {}") filled with "404 Not Found" and the body.
std::string provider_error_text(long status, const std::string& body, std::string_view fallback_prefix);

bool is_success(long status);

}  // namespace hm::assistant
