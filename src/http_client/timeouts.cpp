/*
 * Keeps one process-wide table of millisecond limits, read and overwritten through atomics, so a
 * load and a store on different threads need no lock.
 */
#include "http_client/timeouts.h"

#include <array>
#include <atomic>

namespace hm::http {

namespace {

using namespace std::chrono_literals;

std::array<std::atomic<long long>, 4>& limits() {
  // The order must follow the enumerators of Limit, whose numeric value is the unchecked index.
  static std::array<std::atomic<long long>, 4> values{
      std::chrono::milliseconds(180s).count(),
      std::chrono::milliseconds(120s).count(),
      std::chrono::milliseconds(30s).count(),
      std::chrono::milliseconds(15s).count(),
  };
  return values;
}

}  // namespace

std::chrono::milliseconds time_limit(Limit limit) {
  return std::chrono::milliseconds(limits()[static_cast<size_t>(limit)].load());
}

void set_time_limit_for_tests(Limit limit, std::chrono::milliseconds value) {
  limits()[static_cast<size_t>(limit)].store(value.count());
}

}  // namespace hm::http
