/*
 * Turns the text of one page call into a command with its arguments, or into a reason for refusing
 * it. Cheap checks on size and nesting run over the raw text first, so the recursive JSON parser
 * only sees bounded input. Members are then checked one by one, and the first wrong one ends the
 * decoding.
 */
#include "host/bridge_message.h"

namespace hm::host {

namespace {

// The deepest nesting of arrays and objects in `text`, counted outside strings; stops
// counting once past `limit`. Runs before the parser, whose values are later dumped and
// destroyed recursively.
bool nesting_within(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (char ch : text) {
    if (in_string) {
      // A backslash covers just one character: in `"\\"` the second one clears the flag, so the
      // last quote still closes the string.
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        in_string = false;
      }
      continue;
    }
    switch (ch) {
      case '"':
        in_string = true;
        break;
      case '[':
      case '{':
        if (++depth > limit) return false;
        break;
      case ']':
      case '}':
        // Stray closers must not wrap the unsigned depth; `]][` passes here and is left for the
        // parser to reject.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

DecodedBridgeMessage refused(std::string why, std::optional<std::string> key = std::nullopt) {
  DecodedBridgeMessage out;
  out.key = std::move(key);
  out.error = "invalid bridge message: " + std::move(why);
  return out;
}

}  // namespace

DecodedBridgeMessage decode_bridge_message(std::string_view text) {
  if (text.size() > kMaxBridgeMessageBytes) return refused("larger than 32 MiB");
  if (!nesting_within(text, kMaxBridgeMessageDepth)) return refused("nested too deeply");
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded()) return refused("not JSON");
  if (!value.is_object()) return refused("not an object");

  // Read before the other members so that later refusals carry the key; handle_message then holds
  // a call with a wrong key instead of telling it the error.
  std::optional<std::string> key;
  if (auto k = value.find("k"); k != value.end()) {
    if (!k->is_string()) return refused("`k` must be a text");
    key = k->get<std::string>();
  }
  auto c = value.find("c");
  if (c == value.end()) return refused("missing `c`", std::move(key));
  if (!c->is_string()) return refused("`c` must be a text", std::move(key));

  BridgeMessage message;
  message.command = c->get<std::string>();
  if (auto bytes = value.find("bytes"); bytes != value.end()) {
    if (!bytes->is_boolean()) return refused("`bytes` must be true or false", std::move(key));
    message.bytes_payload = bytes->get<bool>();
  }
  if (auto a = value.find("a"); a != value.end()) {
    if (!a->is_object()) return refused("`a` must be an object", std::move(key));
    // With `bytes` true, `a` is still type-checked but dropped, leaving args an empty object.
    if (!message.bytes_payload) message.args = std::move(*a);
  }
  DecodedBridgeMessage out;
  out.key = std::move(key);
  out.message = std::move(message);
  return out;
}

}  // namespace hm::host
