#pragma once
// The run route's wait: after the payload was written, poll the tab's stored output until a
// wanted text shows, the output has been quiet long enough, or the time is up.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "control_api/terminal_io.h"
#include "control_state/tab_records.h"

namespace hm::control_api {

inline constexpr uint64_t kDefaultQuietMs = 1'200;
inline constexpr uint64_t kDefaultMaxWaitMs = 8'000;
inline constexpr uint64_t kDefaultIntervalMs = 250;
inline constexpr uint64_t kDefaultRunChars = 12'000;
inline constexpr uint64_t kMaxRunChars = 200'000;

struct RunWaitSettings {
  uint64_t quiet_ms = kDefaultQuietMs;
  uint64_t max_wait_ms = kDefaultMaxWaitMs;
  uint64_t interval_ms = kDefaultIntervalMs;
  uint64_t chars = kDefaultRunChars;  // already within 1..200,000
  std::optional<std::string> wait_for_text{};
  bool ignore_case = false;
};

enum class RunEnd { matched_text, quiet, timeout };
const char* run_end_name(RunEnd end);  // "matched-text", "quiet", "timeout"

struct RunCompletion {
  hm::control::ControlTabSummary tab;  // the record at the last poll
  std::string text;                    // its last `chars` characters then
  RunEnd end = RunEnd::quiet;
  uint64_t elapsed_ms = 0;
};

// Polls `selector` (resolved afresh each time, so "active" follows the active tab) every
// `interval_ms` on `clock`. A poll whose "{lastUpdatedAtMs}:{tail}" differs from the one
// before restarts the quiet window; the first poll always does. Ends with the wanted text
// (ASCII case folded with ignore_case) as soon as the tail holds it; else quiet once the
// window reaches quiet_ms; else timeout once the deadline (saturating) has passed; else
// sleeps the whole interval. No lock is held while sleeping. A selector that stops
// resolving ends the wait with its message; a cancelled request ends it with kClientGone
// (its sleep ends early).
boost::asio::awaitable<std::variant<RunCompletion, std::string>> wait_for_run_completion(
    hm::control::ControlSession& session, std::string selector, RunWaitSettings settings,
    RouteClock& clock = steady_route_clock(), Cancellation* cancel = nullptr);

}  // namespace hm::control_api
