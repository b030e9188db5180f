#pragma once
// The request parts the send and run routes share: delivery mode, delay, payload source;
// and the answer of the action routes.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "control_api/answer.h"
#include "control_api/terminal_io.h"
#include "control_state/tab_records.h"

namespace hm::control_api {

inline constexpr uint64_t kDefaultDelayMs = 14;

// Absent: raw; "raw" or "slow-typed" exactly; anything else is a 400.
std::variant<DeliveryMode, ControlApiError> parse_delivery_mode(const std::optional<std::string>& delivery);

// Absent: 14; 0 is a 400 (also for raw delivery, which does not use it); no upper limit.
std::variant<uint64_t, ControlApiError> resolve_delay_ms(const std::optional<uint64_t>& delay_ms);

struct ResolvedPayload {
  std::string bytes;   // what is written
  std::string text;    // the same as text (invalid UTF-8 replaced): the tab's last input
  std::string source;  // "text" or "base64"
};

// Exactly one of `text` and `payload_base64` (an empty text counts as given).
std::variant<ResolvedPayload, ControlApiError> resolve_payload_source(const std::optional<std::string>& text,
                                                                      const std::optional<std::string>& payload_base64);

// One carriage return after the payload.
void append_enter(ResolvedPayload& payload);

// The answer of the send, key, preset-run, create-tab and rename routes.
struct ControlActionResult {
  hm::control::ControlTabSummary tab;
  std::string detail;
  std::optional<std::string> delivery;  // send only
  std::optional<uint64_t> bytes_sent;   // send only
};

// {"ok":true,"tab":...,"detail":...[,"delivery":...,"bytesSent":...]} with 200, or the
// error's JSON body.
HttpAnswer write_control_result(const ControlActionResult& result);
HttpAnswer write_control_result(const ControlApiError& error);

}  // namespace hm::control_api
