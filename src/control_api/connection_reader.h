#pragma once
// Reads the text of control-api.json.

#include <string>
#include <string_view>
#include <variant>

#include "control_api/connection_file.h"

namespace hm::control_api {

// The three members of the file (an object, or an array of the three values in order);
// other keys are skipped, a repeated key is an error. On failure the reader's message.
std::variant<ControlConnectionInfo, std::string> read_connection_info_json(std::string_view text);

}  // namespace hm::control_api
