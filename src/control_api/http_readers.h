#pragma once
// Readers for the parts of a request outside the JSON body: the selector segment, the
// query of the read route and the JSON content type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hm::control_api {

// Percent-decodes `text`; malformed escapes stay as they are. With `plus_is_space`
// a '+' becomes a space (form encoding).
std::string percent_decode(std::string_view text, bool plus_is_space);

// True when `bytes` is valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every invalid UTF-8 sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The decoded `:selector` segment, or the plain-text refusal when it is not UTF-8.
struct PathRefusal {
  std::string text;
};
std::variant<std::string, PathRefusal> read_selector_segment(std::string_view raw_segment);

// The query of GET /v1/tabs/:selector/read.
struct ControlReadQuery {
  std::optional<uint64_t> chars;
  std::optional<uint64_t> lines;
  std::optional<std::string> from;
};

// Reads the query text (after "?", without it). On failure: the message that follows
// "Failed to deserialize query string: ".
std::variant<ControlReadQuery, std::string> read_tab_read_query(std::string_view query);

// Reads an unsigned 64-bit decimal with an optional leading '+'; the error text otherwise.
std::variant<uint64_t, std::string> parse_u64_decimal(std::string_view text);

// True when a Content-Type value names JSON: visible ASCII, type "application" and subtype
// "json" or "...+json", parameters allowed.
bool is_json_content_type(std::string_view value);

}  // namespace hm::control_api
