#pragma once
// The record stored in active-profile.json.

#include <string>
#include <string_view>

namespace hm::profiles {

// The stored name (unsanitised). Accepts {"name": "..."} (other keys ignored) and
// ["..."]. Throws std::runtime_error with the JSON reader's text (line and column).
std::string parse_active_profile_record(std::string_view text);

// Exactly: "{", LF, two spaces, "\"name\": ", the name as a JSON string, LF, "}".
std::string format_active_profile_record(std::string_view name);

}  // namespace hm::profiles
