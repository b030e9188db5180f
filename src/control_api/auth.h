#pragma once
// The bearer token check every control route starts with.

#include <optional>
#include <string_view>

#include "control_api/answer.h"

namespace hm::control_api {

// Succeeds when the first `authorization` header is exactly "Bearer <token>". A value with a
// byte outside visible ASCII and tab counts as absent. The compare takes the same time
// wherever the first difference lies.
std::optional<ControlApiError> check_control_token(const HeaderList& headers, std::string_view token);

}  // namespace hm::control_api
