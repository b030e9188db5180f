#pragma once
// The preset buttons as the control API reads them: the arrays "presets" and "sshPresets"
// of the active profile's config.json, read from the file on every request.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "strict_json/strict_json.h"

namespace hm::control_api {

struct StoredPreset {
  std::string kind;  // not written by the UI; the listing replaces it
  std::string label;
  std::string command;
  bool send_enter = false;
};

struct StoredConfig {
  std::vector<StoredPreset> presets;
  std::vector<StoredPreset> ssh_presets;
};

const hm::strict_json::Type<StoredPreset>& stored_preset_type();
const hm::strict_json::Type<std::vector<StoredPreset>>& stored_presets_type();
const hm::strict_json::Type<StoredConfig>& stored_config_type();

// One preset as the API shows it: kind "preset" or "sshPreset" after its array.
struct ControlPresetSummary {
  std::string kind;
  std::string label;
  std::string command;
  bool send_enter = false;
};

// Every "presets" item, then every "sshPresets" item, in file order. The profile named by
// active-profile.json ("default" when that file is not there), its config.json, or the
// legacy config.json of `base_dir` when the profile has none; no file, or one that is
// blank, lists nothing. Nothing is created or written. Failures: the system's text, or the
// JSON reader's (with line and column).
std::variant<std::vector<ControlPresetSummary>, std::string> load_control_presets(const std::filesystem::path& base_dir);

// Kind byte by byte ("preset" first), then the label with A-Z folded, a prefix first.
bool compare_presets_for_listing(const ControlPresetSummary& a, const ControlPresetSummary& b);

}  // namespace hm::control_api
