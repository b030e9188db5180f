/*
 * Builds control route answers as plain values and leaves the sending to the caller. JSON bodies
 * go through compact_json, so a string with broken UTF-8 still gives an answer instead of an
 * exception. Header lookup and the status line text are separate helpers, and nothing here keeps
 * state between calls.
 */
#include "control_api/answer.h"

namespace hm::control_api {

namespace {
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, whatever the locale; bytes from 0x80 up must match exactly.
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = x - 'A' + 'a';
    if (y >= 'A' && y <= 'Z') y = y - 'A' + 'a';
    if (x != y) return false;
  }
  return true;
}
}  // namespace

// The result points into `headers`, so it is good only while that list lives unchanged.
const std::string* find_header(const HeaderList& headers, std::string_view name) {
  for (const auto& [key, value] : headers)
    if (iequals(key, name)) return &value;
  return nullptr;
}

std::string compact_json(const nlohmann::json& value) {
  // Indent -1 keeps the text on one line, and false leaves non-ASCII characters unescaped.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string compact_json(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

HttpAnswer json_answer(const nlohmann::json& value) { return {200, "application/json", compact_json(value), {}}; }

HttpAnswer json_answer(const nlohmann::ordered_json& value) {
  return {200, "application/json", compact_json(value), {}};
}

HttpAnswer write_control_error(const ControlApiError& error) {
  nlohmann::json body = {{"error", error.message}};
  return {error.status, "application/json", compact_json(body), {}};
}

HttpAnswer plain_refusal(unsigned status, std::string text) {
  return {status, "text/plain; charset=utf-8", std::move(text), {}};
}

HttpAnswer empty_answer(unsigned status) { return {status, "", "", {}}; }

std::string status_line_text(unsigned status) {
  const char* reason = "";
  switch (status) {
    case 200: reason = "OK"; break;
    case 400: reason = "Bad Request"; break;
    case 401: reason = "Unauthorized"; break;
    case 404: reason = "Not Found"; break;
    case 405: reason = "Method Not Allowed"; break;
    case 413: reason = "Payload Too Large"; break;
    case 415: reason = "Unsupported Media Type"; break;
    case 422: reason = "Unprocessable Entity"; break;
    case 500: reason = "Internal Server Error"; break;
    case 501: reason = "Not Implemented"; break;
    default: break;
  }
  std::string text = std::to_string(status);
  // A status outside the table gives the bare number: 418 becomes "418", with no trailing space.
  if (*reason) {
    text += ' ';
    text += reason;
  }
  return text;
}

}  // namespace hm::control_api
