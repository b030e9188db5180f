#pragma once
// The update manifest: {version, date, notes, platforms {"linux-x86_64": {url, signature}}}.
// `offered_update` answers the update object the page sees, or null when the manifest offers
// nothing newer for this platform.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hm::updater {

inline constexpr const char* kPlatform = "linux-x86_64";

// Negative, zero or positive: part by part at ".", each the value of its first digit run.
int compare_versions(std::string_view a, std::string_view b);

// {currentVersion, version, date, body, rawJson {version, date, notes, entry {url, signature}}}
// or null. Throws std::runtime_error for a manifest that is not an object.
nlohmann::json offered_update(const nlohmann::json& manifest, std::string_view current_version);

}  // namespace hm::updater
