/*
 * Turns the optional fields of a send or run body into checked values, and an action's outcome
 * into its HTTP answer. Each reader returns either the value or a ControlApiError with status 400,
 * so a route can stop at the first refusal. A resolved payload keeps the exact bytes and their
 * text form side by side, and append_enter extends both.
 */
#include "control_api/payload.h"

#include "control_api/base64.h"
#include "control_api/http_readers.h"

namespace hm::control_api {

std::variant<DeliveryMode, ControlApiError> parse_delivery_mode(const std::optional<std::string>& delivery) {
  if (!delivery || *delivery == "raw") return DeliveryMode::raw;
  if (*delivery == "slow-typed") return DeliveryMode::slow_typed;
  return ControlApiError{400, "delivery must be one of: raw, slow-typed. Received '" + *delivery + "'."};
}

std::variant<uint64_t, ControlApiError> resolve_delay_ms(const std::optional<uint64_t>& delay_ms) {
  if (!delay_ms) return kDefaultDelayMs;
  if (*delay_ms == 0) return ControlApiError{400, "delayMs must be greater than 0."};
  return *delay_ms;
}

std::variant<ResolvedPayload, ControlApiError> resolve_payload_source(const std::optional<std::string>& text,
                                                                      const std::optional<std::string>& payload_base64) {
  // Equal flags mean both or neither were given. Text "" without payloadBase64 gives true and
  // false, so it passes here.
  if (text.has_value() == payload_base64.has_value())
    return ControlApiError{400, "Provide exactly one payload source: text or payloadBase64."};
  if (payload_base64) {
    auto decoded = decode_base64_strict(*payload_base64);
    if (auto* error = std::get_if<Base64Error>(&decoded))
      return ControlApiError{400, "payloadBase64 must be valid base64: " + error->message};
    auto& bytes = std::get<std::string>(decoded);
    // Made before the bytes are moved out below. For "/w==" the bytes stay the single byte 0xFF,
    // while the text gets a replacement for it.
    std::string lossy = utf8_lossy(bytes);
    return ResolvedPayload{std::move(bytes), std::move(lossy), "base64"};
  }
  return ResolvedPayload{*text, *text, "text"};
}

void append_enter(ResolvedPayload& payload) {
  payload.bytes.push_back('\r');
  payload.text.push_back('\r');
}

HttpAnswer write_control_result(const ControlActionResult& result) {
  nlohmann::ordered_json body;
  body["ok"] = true;
  body["tab"] = result.tab.to_json();
  body["detail"] = result.detail;
  if (result.delivery) body["delivery"] = *result.delivery;
  if (result.bytes_sent) body["bytesSent"] = *result.bytes_sent;
  return json_answer(body);
}

HttpAnswer write_control_result(const ControlApiError& error) { return write_control_error(error); }

}  // namespace hm::control_api
