/*
 * Turns the connection file's text into a ControlConnectionInfo through a declared record type,
 * and hands back the reader's message on failure.
 */
#include "control_api/connection_reader.h"

#include "strict_json/strict_json.h"

namespace hm::control_api {

namespace sj = hm::strict_json;

std::variant<ControlConnectionInfo, std::string> read_connection_info_json(std::string_view text) {
  using R = ControlConnectionInfo;
  // Built once, on the first call, which C++ makes thread-safe. The names must match the keys
  // format_connection_info writes.
  static const sj::Type<R> type = sj::record<R>("ControlConnectionInfo")
                                      .field("baseUrl", &R::base_url)
                                      .field("authToken", &R::auth_token)
                                      .field("updatedAtMs", &R::updated_at_ms);
  auto read = sj::read(type, text);
  if (!read) return read.error().text();
  return std::move(read).value();
}

}  // namespace hm::control_api
