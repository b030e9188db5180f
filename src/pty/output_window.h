#pragma once
// The acknowledgement window between a terminal's thread and the page that shows its
// output. The thread counts what it delivers; the page acknowledges what it has taken
// in (drawn into the terminal view, or stored while no view is there). While a page
// consumes the terminal and too much is unacknowledged, the thread stops reading: the
// shell then blocks on its writes, and a flood costs bounded memory.
//
// The window applies only while a consumer is known. A terminal has none until the
// first acknowledgement arrives (nothing waits on a page that never listens), and loses
// it when the thread has been held for a whole lease without a single acknowledgement:
// the page that took the output in has gone (reloaded, or its web process ended), so
// what it never acknowledged is written off and reading goes on. The next
// acknowledgement makes it a consumer again.
//
// Amounts are text lengths as the page counts them (UTF-16 code units). Thread-safe.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>

namespace hm::pty {

using FlowClock = std::chrono::steady_clock;

struct OutputWindowSettings {
  // Reading stops once this much is unacknowledged, and starts again once
  // acknowledgements bring it down to half of it.
  uint64_t limit = 2u << 20;
  // How long a held thread waits for any acknowledgement before the consumer counts as gone.
  std::chrono::milliseconds lease{2000};
};

struct OutputFlowStats {
  uint64_t delivered = 0;     // all text delivered since the terminal started
  uint64_t acknowledged = 0;  // all acknowledgements received
  uint64_t unacknowledged = 0;
  bool consumer = false;  // the window applies
  bool held = false;      // the thread reads nothing now
  uint64_t holds = 0;     // times the thread was held
  uint64_t leases_lost = 0;
};

// The length of UTF-8 `text` in UTF-16 code units (the text is valid UTF-8).
uint64_t utf16_length(std::string_view text);

class OutputWindow {
 public:
  explicit OutputWindow(OutputWindowSettings settings = {}) : settings_(settings) {}

  // The terminal's thread delivered `units`. Answers whether it must stop reading now.
  bool delivered(uint64_t units, FlowClock::time_point now);

  // The page took `units` in. Answers whether a held thread may read again (wake it).
  bool acknowledge(uint64_t units, FlowClock::time_point now);

  // Asked by the terminal's thread before it reads while held: whether it stays held.
  // A lease that ran out ends the hold (the consumer has gone).
  bool still_held(FlowClock::time_point now);

  // When a held thread's lease runs out (nothing when it is not held).
  std::optional<FlowClock::time_point> lease_end() const;

  OutputFlowStats stats() const;
  const OutputWindowSettings& settings() const { return settings_; }

 private:
  bool over_limit() const { return unacked_ >= settings_.limit; }
  bool below_resume() const { return unacked_ <= settings_.limit / 2; }

  const OutputWindowSettings settings_;
  mutable std::mutex mutex_;
  uint64_t delivered_ = 0;
  uint64_t acknowledged_ = 0;
  uint64_t unacked_ = 0;
  bool consumer_ = false;
  bool held_ = false;
  FlowClock::time_point progress_{};  // start of the hold, or its last acknowledgement
  uint64_t holds_ = 0;
  uint64_t leases_lost_ = 0;
};

}  // namespace hm::pty
