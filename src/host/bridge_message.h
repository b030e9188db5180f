#pragma once
// Decoding one page call as the bridge script sends it: the JSON text
// {"c": command, "a": {arguments}, "k": key} or {"c": command, "bytes": true, "k": key}.
// Plain C++ so it can be unit-tested and fuzzed without a display.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hm::host {

// Larger messages are refused before they are parsed.
inline constexpr std::size_t kMaxBridgeMessageBytes = 32u << 20;
// Arrays and objects nested deeper than this are refused.
inline constexpr std::size_t kMaxBridgeMessageDepth = 128;

struct BridgeMessage {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  bool bytes_payload = false;
};

struct DecodedBridgeMessage {
  // The window key the message carries: set whenever the text is a JSON object whose "k" is
  // a text, even when another member is wrong, so the caller can tell its own pages apart.
  std::optional<std::string> key;
  std::optional<BridgeMessage> message;  // empty: refused, `error` says why
  std::string error;
};

// Never throws; a message is refused for not being JSON, not being an object, being too
// large or too deep, or any member of the wrong type ("c" a text, "a" an object, "bytes"
// true or false, "k" a text).
DecodedBridgeMessage decode_bridge_message(std::string_view text);

}  // namespace hm::host
