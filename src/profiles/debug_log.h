#pragma once
// The debug log: ~/.harrowmint/logs/debug.log, one line per entry, only ever appended,
// each entry echoed to standard error ("warn", "error") or standard output (other levels).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hm::profiles {

// "[<seconds>:harrowmint:<level>:<scope>] <message>" and " | <payload>" for a non-empty
// payload; no line feed. Texts are used exactly as given.
std::string format_debug_log_entry(uint64_t epoch_seconds, std::string_view level,
                                   std::string_view scope, std::string_view message,
                                   const std::optional<std::string>& payload);

// base folder / logs / debug.log; nothing is created. Throws when the home folder is unknown.
std::filesystem::path debug_log_path();

// Echoes and appends one entry. Never throws: a file failure only prints
// "[harrowmint:warn:logging] Failed to append debug log file | <error>" to standard error.
void debug_log(std::string_view level, std::string_view scope, std::string_view message,
               const std::optional<std::string>& payload);

}  // namespace hm::profiles
