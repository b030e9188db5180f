#pragma once
// Named loggers. The program configures the levels per target and the output (standard
// error, colour style) once at start-up; `logger("pty")` gives the logger of one target,
// sharing that output and obeying its level (e.g. HARROWMINT_LOG="warn,pty=debug").

#include <memory>
#include <string>

#include <spdlog/spdlog.h>

namespace hm::host {

std::shared_ptr<spdlog::logger> logger(const std::string& target);

}  // namespace hm::host
