#pragma once
// The logger's configuration from the environment: HARROWMINT_LOG (filter) and
// HARROWMINT_LOG_STYLE (colour: auto, always, never).
//
// Filter: comma-separated directives, each "level", "target" or "target=level"
// (levels: off, error, warn, info, debug, trace; a bare target means trace). A directive
// that cannot be read is reported on standard error and skipped. Unset: warn.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <spdlog/common.h>

namespace hm::app {

struct LogFilter {
  std::optional<spdlog::level::level_enum> global;
  std::vector<std::pair<std::string, spdlog::level::level_enum>> targets;
  std::vector<std::string> warnings;  // one per skipped directive
};

LogFilter parse_log_filter(std::string_view text);

// Sets up the default logger on standard error and the levels; prints the warnings.
void configure_logging(const char* filter, const char* style);

}  // namespace hm::app
