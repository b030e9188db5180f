/*
 * Polls one tab's stored output in a coroutine until there is a reason to stop, then returns the
 * tab's summary, the tail and that reason. Each round takes a fresh copy of the record through
 * resolve_tab_selector, compares it with the round before and sleeps on the clock it was given.
 */
#include "control_api/run_wait.h"

#include "control_api/route_text.h"
#include "control_api/selectors.h"

namespace hm::control_api {

const char* run_end_name(RunEnd end) {
  switch (end) {
    case RunEnd::matched_text: return "matched-text";
    case RunEnd::quiet: return "quiet";
    case RunEnd::timeout: return "timeout";
  }
  // Reached only by a value outside the enumerators.
  return "quiet";
}

boost::asio::awaitable<std::variant<RunCompletion, std::string>> wait_for_run_completion(
    hm::control::ControlSession& session, std::string selector, RunWaitSettings settings, RouteClock& clock,
    Cancellation* cancel) {
  const uint64_t started_at = clock.now_ms();
  // Saturates, since a wrapped sum would put the deadline in the past and time out at the first
  // poll.
  const uint64_t deadline =
      settings.max_wait_ms > UINT64_MAX - started_at ? UINT64_MAX : started_at + settings.max_wait_ms;
  std::optional<std::string> wanted;
  if (settings.wait_for_text)
    wanted = settings.ignore_case ? ascii_lower(*settings.wait_for_text) : *settings.wait_for_text;

  // The signature "{lastUpdatedAtMs}:{tail}" of the poll before, kept as its two parts.
  std::optional<std::pair<uint64_t, std::string>> last_signature;
  uint64_t stable_since = started_at;
  for (;;) {
    if (is_cancelled(cancel)) co_return std::string(kClientGone);
    auto resolved = resolve_tab_selector(session, selector);
    if (auto* message = std::get_if<std::string>(&resolved)) co_return *message;
    const auto& record = std::get<hm::control::ControlTabState>(resolved);
    std::string tail = record.output.last_chars(static_cast<size_t>(settings.chars));
    const uint64_t now = clock.now_ms();

    // A new timestamp counts as activity even if the tail reads the same.
    if (!last_signature || last_signature->first != record.last_updated_at_ms || last_signature->second != tail) {
      last_signature.emplace(record.last_updated_at_ms, tail);
      stable_since = now;
    }

    std::optional<RunEnd> end;
    if (wanted) {
      const bool found = settings.ignore_case ? ascii_lower(tail).find(*wanted) != std::string::npos
                                              : tail.find(*wanted) != std::string::npos;
      // An empty wanted text is found in any tail, so it ends the wait at the first poll.
      if (found) end = RunEnd::matched_text;
    }
    // Tested only at polls: with the default settings and unchanging output, the poll near 1,000
    // ms is too early and the one near 1,250 ms ends the wait. Quiet wins over timeout when both
    // hold.
    if (!end && now - stable_since >= settings.quiet_ms) end = RunEnd::quiet;
    if (!end && now >= deadline) end = RunEnd::timeout;
    if (end) {
      co_return RunCompletion{hm::control::summarize_session_tab(record), std::move(tail), *end,
                              now >= started_at ? now - started_at : 0};
    }
    co_await clock.sleep_ms(settings.interval_ms, cancel);
  }
}

}  // namespace hm::control_api
