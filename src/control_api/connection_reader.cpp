#include "control_api/connection_reader.h"

#include <nlohmann/json.hpp>

namespace hm::control_api {

// Interim reader until the strict reader is in place.
std::variant<ControlConnectionInfo, std::string> read_connection_info_json(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  ControlConnectionInfo info;
  try {
    if (doc.is_array()) {
      info.base_url = doc.at(0).get<std::string>();
      info.auth_token = doc.at(1).get<std::string>();
      info.updated_at_ms = doc.at(2).get<uint64_t>();
    } else {
      for (const char* key : {"baseUrl", "authToken", "updatedAtMs"})
        if (!doc.contains(key)) return std::string("missing field `") + key + "`";
      info.base_url = doc.at("baseUrl").get<std::string>();
      info.auth_token = doc.at("authToken").get<std::string>();
      info.updated_at_ms = doc.at("updatedAtMs").get<uint64_t>();
    }
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  return info;
}

}  // namespace hm::control_api
