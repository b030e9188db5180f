/*
 * Turns a filter text and a colour style into spdlog's default logger and its levels.
 * parse_log_filter only collects a global level, per-target levels and warnings; configure_logging
 * installs the logger, prints those warnings and hands the levels to spdlog's registry.
 */
#include "main/log_setup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace hm::app {

namespace {

// The casts matter: isspace is undefined for a negative char, which a non-ASCII byte can be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<spdlog::level::level_enum> parse_level(std::string_view s) {
  std::string lower(s);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "off") return spdlog::level::off;
  if (lower == "error") return spdlog::level::err;
  if (lower == "warn") return spdlog::level::warn;
  if (lower == "info") return spdlog::level::info;
  if (lower == "debug") return spdlog::level::debug;
  if (lower == "trace") return spdlog::level::trace;
  return std::nullopt;
}

bool valid_target(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == ':' || c == '.';
  });
}

}  // namespace

LogFilter parse_log_filter(std::string_view text) {
  LogFilter filter;
  size_t start = 0;
  // An empty text or a trailing comma gives one last empty directive, which is skipped without a
  // warning.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view directive = trim(text.substr(start, end - start));
    // Moves on before any continue below, or a skipped directive would be read forever.
    start = end + 1;
    if (directive.empty()) continue;
    auto bad = [&] { filter.warnings.push_back("warning: invalid logging spec '" + std::string(directive) + "', ignoring it"); };
    auto eq = directive.find('=');
    if (eq == std::string_view::npos) {
      // Level names win over targets: "debug" sets the global level, the last such directive
      // counting, while "pty" becomes a target at trace. So does "warning", which is not a level
      // name here.
      if (auto level = parse_level(directive)) {
        filter.global = level;
      } else if (valid_target(directive)) {
        filter.targets.emplace_back(std::string(directive), spdlog::level::trace);
      } else {
        bad();
      }
      continue;
    }
    std::string_view target = trim(directive.substr(0, eq));
    std::string_view level_text = trim(directive.substr(eq + 1));
    auto level = parse_level(level_text);
    // "pty=debug" is kept as a target and its level; "pty=" and "=debug" each add a warning.
    if (!level || !valid_target(target) || level_text.find('=') != std::string_view::npos) {
      bad();
      continue;
    }
    filter.targets.emplace_back(std::string(target), *level);
  }
  return filter;
}

void configure_logging(const char* filter_text, const char* style) {
  auto mode = spdlog::color_mode::automatic;
  std::string style_text = style ? style : "";
  if (style_text == "always") {
    mode = spdlog::color_mode::always;
  } else if (style_text == "never") {
    mode = spdlog::color_mode::never;
  } else if (!style_text.empty() && style_text != "auto") {
    std::fprintf(stderr, "warning: invalid log style '%s', using auto\n", style_text.c_str());
  }
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>(mode);
  auto logger = std::make_shared<spdlog::logger>("harrowmint", sink);
  // Must precede set_levels below, which adjusts the loggers registered by then.
  spdlog::set_default_logger(logger);
  spdlog::set_pattern("[%Y-%m-%dT%H:%M:%S.%eZ %^%l%$ %n] %v", spdlog::pattern_time_type::utc);

  LogFilter filter = filter_text ? parse_log_filter(filter_text) : LogFilter{};
  for (const auto& warning : filter.warnings) std::fprintf(stderr, "%s\n", warning.c_str());
  spdlog::level::level_enum global = filter.global.value_or(spdlog::level::warn);
  spdlog::details::registry::log_levels levels;
  // A repeated target keeps its last level: "pty=info,pty=debug" leaves debug.
  for (const auto& [target, level] : filter.targets) levels[target] = level;
  spdlog::details::registry::instance().set_levels(std::move(levels), &global);
}

}  // namespace hm::app
