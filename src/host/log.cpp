/*
 * Finds or creates a named spdlog logger under one lock, so two threads asking for a new name
 * cannot both try to register it.
 */
#include "host/log.h"

#include <mutex>

namespace hm::host {

std::shared_ptr<spdlog::logger> logger(const std::string& target) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  if (auto existing = spdlog::get(target)) return existing;
  auto sinks = spdlog::default_logger()->sinks();
  auto created = std::make_shared<spdlog::logger>(target, sinks.begin(), sinks.end());
  spdlog::initialize_logger(created);  // registers it and applies the configured level
  return created;
}

}  // namespace hm::host
