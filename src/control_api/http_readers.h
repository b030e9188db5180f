#pragma once
// Readers for the parts of a request outside the JSON body: the selector segment, the
// query of the read route and the JSON content type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "text/percent.h"
#include "text/utf8.h"

namespace hm::control_api {

// The shared text pieces the control API's readers and routes use.
using hm::text::is_valid_utf8;
using hm::text::percent_decode;
using hm::text::utf8_lossy;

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
