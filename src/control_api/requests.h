#pragma once
// The JSON bodies of the control routes and their readers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "strict_json/strict_json.h"

namespace hm::control_api {

struct ControlSendRequest {
  std::optional<std::string> text;
  std::optional<std::string> payload_base64;
  std::optional<std::string> delivery;
  std::optional<uint64_t> delay_ms;
  bool enter = false;
};

struct ControlRunRequest {
  std::optional<std::string> text;
  std::optional<std::string> payload_base64;
  std::optional<std::string> delivery;
  std::optional<uint64_t> delay_ms;
  bool enter = true;
  std::optional<uint64_t> chars;
  std::optional<uint64_t> quiet_ms;
  std::optional<uint64_t> max_wait_ms;
  std::optional<uint64_t> interval_ms;
  std::optional<std::string> wait_for_text;
  bool ignore_case = false;
};

struct ControlKeyRequest {
  std::string key;
};

struct ControlCreateTabRequest {
  std::string name;
  std::optional<std::string> shell;
  std::optional<std::string> cwd;
};

struct ControlRenameTabRequest {
  std::string name;
};

enum class ControlLayoutMode { horizontal, vertical, grid };
const char* layout_mode_name(ControlLayoutMode mode);
// Reads "horizontal", "vertical", "grid" (or {"grid": null}); also for the main window's answers.
const hm::strict_json::Type<ControlLayoutMode>& layout_mode_type();

struct ControlOpenLayoutRequest {
  std::vector<std::string> names;
  ControlLayoutMode layout = ControlLayoutMode::horizontal;
  std::optional<uint64_t> columns;
  std::optional<std::string> shell;
  std::optional<std::string> cwd;
};

struct ControlPresetRunRequest {
  std::string label;
  std::optional<std::string> tab;
};

using RequestBody = std::variant<std::monostate, ControlSendRequest, ControlRunRequest, ControlKeyRequest,
                                 ControlCreateTabRequest, ControlRenameTabRequest, ControlOpenLayoutRequest,
                                 ControlPresetRunRequest>;

// A body that could not be read: 400 (malformed JSON) or 422 (wrong shape), with the
// complete plain-text answer.
struct BodyRefusal {
  unsigned status;
  std::string text;
};

template <typename Record>
std::variant<Record, BodyRefusal> read_request_body(std::string_view body);

}  // namespace hm::control_api
