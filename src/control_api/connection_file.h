#pragma once
// control-api.json: how helpers find the server and its token.

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

#include "control_api/answer.h"

namespace hm::control_api {

inline constexpr const char* kConnectionFileName = "control-api.json";

struct ControlConnectionInfo {
  std::string base_url;
  std::string auth_token;
  uint64_t updated_at_ms = 0;
};

// The file's text: two-space indent, keys baseUrl, authToken, updatedAtMs, no final newline.
std::string format_connection_info(const ControlConnectionInfo& info);

// Writes `folder`/control-api.json (creating the folder and its parents when missing)
// through the shared atomic writer: the file only ever exists with mode 0600, a symbolic
// link at the name is replaced, not followed, a reader sees the old or the new file whole,
// and the temporary files (holding a token) that a killed start left are removed. Throws
// std::runtime_error naming what failed and the system's text, so a user sees what to
// remove: "cannot write the connection file /home/u/.harrowmint/control-api.json: Is a
// directory" (or "cannot create the folder <folder>: <text>").
void write_connection_file(const std::filesystem::path& folder, const ControlConnectionInfo& info);

// Reads the file back, never waiting: anything but a regular file at the name is refused
// ("the path is not a regular file"). A file that cannot be read or parsed gives status
// 500 and the reader's message.
std::variant<ControlConnectionInfo, ControlApiError> parse_connection_info(const std::filesystem::path& path);

// Removes `folder`/control-api.json when it still holds `token`; a file of another run
// (a second instance that started later) is left alone. Errors are ignored.
void remove_connection_file_if_ours(const std::filesystem::path& folder, const std::string& token);

// Milliseconds since the Unix epoch on the wall clock; 0 before the epoch.
uint64_t now_epoch_ms();

}  // namespace hm::control_api
