#pragma once
// Text rules shared by the typing and reading routes.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/white_space.h"

namespace hm::control_api {

// Unicode white space, the one rule for every trim and blank check of the routes.
using hm::text::is_blank;
using hm::text::trim_white_space;

// A-Z lower-cased, every other byte unchanged.
std::string ascii_lower(std::string_view text);

// The first `n` characters (code points) of valid UTF-8 text.
std::string first_chars(std::string_view text, uint64_t n);

// Lines of terminal output: split after each line feed; a line loses its line feed and one
// carriage return right before it; a last piece without a line feed is a line as it is;
// output ending in a line feed has no empty last line. The first (`from_top`) or last
// `count` lines, joined by single line feeds.
std::string select_lines(std::string_view text, uint64_t count, bool from_top);

}  // namespace hm::control_api
