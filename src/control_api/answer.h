#pragma once
// What a control route answers: a status, a content type and a body.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hm::control_api {

// Request headers as received, in order; names keep their case.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The first header whose name equals `name` ignoring ASCII case, or nullptr.
const std::string* find_header(const HeaderList& headers, std::string_view name);

// One HTTP answer. An empty content type sends no Content-Type header.
struct HttpAnswer {
  unsigned status = 200;
  std::string content_type;
  std::string body;
  std::string allow;  // the Allow header of a 405
};

// The failure of a route step: 400, 401 or 500 and a sentence for the user.
struct ControlApiError {
  unsigned status = 400;
  std::string message;
};

inline constexpr std::string_view kTokenError = "Missing or invalid control API token.";

// 200 with the compact JSON text of `value`.
HttpAnswer json_answer(const nlohmann::json& value);
HttpAnswer json_answer(const nlohmann::ordered_json& value);
// {"error": message} with the error's status.
HttpAnswer write_control_error(const ControlApiError& error);
// A plain-text refusal of the HTTP layer (unreadable path, query or body).
HttpAnswer plain_refusal(unsigned status, std::string text);
// A status without a body (404, 405, 501).
HttpAnswer empty_answer(unsigned status);

// "500 Internal Server Error": the status and its reason phrase.
std::string status_line_text(unsigned status);

// Compact JSON that never throws: invalid UTF-8 in strings is replaced.
std::string compact_json(const nlohmann::json& value);
std::string compact_json(const nlohmann::ordered_json& value);

}  // namespace hm::control_api
