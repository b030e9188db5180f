// Interim body readers until the strict reader is in place: every body is refused.
#include "control_api/requests.h"

namespace hm::control_api {

// The mapping is the same as in requests.cpp. Both files define this ordinary function, so a
// program can link only one of them.
const char* layout_mode_name(ControlLayoutMode mode) {
  switch (mode) {
    case ControlLayoutMode::horizontal: return "horizontal";
    case ControlLayoutMode::vertical: return "vertical";
    case ControlLayoutMode::grid: return "grid";
  }
  return "horizontal";
}

// The body parameter is unnamed because it is not looked at: even well-formed JSON gets this 422,
// and the Record alternative is not produced.
template <typename Record>
std::variant<Record, BodyRefusal> read_request_body(std::string_view) {
  return BodyRefusal{422, "Failed to deserialize the JSON body into the target type: not ready"};
}

// The header only declares the template, so these lines supply the definitions that other source
// files link against. The list has to cover each record type that callers read.
template std::variant<ControlSendRequest, BodyRefusal> read_request_body<ControlSendRequest>(std::string_view);
template std::variant<ControlRunRequest, BodyRefusal> read_request_body<ControlRunRequest>(std::string_view);
template std::variant<ControlKeyRequest, BodyRefusal> read_request_body<ControlKeyRequest>(std::string_view);
template std::variant<ControlCreateTabRequest, BodyRefusal> read_request_body<ControlCreateTabRequest>(std::string_view);
template std::variant<ControlRenameTabRequest, BodyRefusal> read_request_body<ControlRenameTabRequest>(std::string_view);
template std::variant<ControlOpenLayoutRequest, BodyRefusal> read_request_body<ControlOpenLayoutRequest>(std::string_view);
template std::variant<ControlPresetRunRequest, BodyRefusal> read_request_body<ControlPresetRunRequest>(std::string_view);

}  // namespace hm::control_api
