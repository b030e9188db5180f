#pragma once
// The acknowledgement window between a terminal's thread and the page that shows its
// output. The thread counts what it delivers; the page acknowledges what it has taken
// in (parsed by its terminal view, or stored while no view is there). While too much is
// unacknowledged the thread stops reading: the shell then blocks on its writes, a flood
// costs bounded memory, and the screen trails its program by at most the limit.
//
// The window holds from the terminal's first byte on; a slow or stalled page never lifts
// it. Only the page's going (its web process ended, a new document replaced it, its window
// closed: the host's own signals, never a timer) writes off what it never acknowledged.
//
// Amounts are text lengths as the page counts them (UTF-16 code units). Thread-safe.

#include <cstdint>
#include <mutex>
#include <string_view>

namespace hm::pty {

struct OutputWindowSettings {
  // Reading stops once this much is unacknowledged, and starts again once
  // acknowledgements bring it down to half of it.
  uint64_t limit = 1u << 20;
};

struct OutputFlowStats {
  uint64_t delivered = 0;     // all text delivered since the terminal started
  uint64_t acknowledged = 0;  // all acknowledgements received
  uint64_t unacknowledged = 0;
  bool held = false;        // the thread reads nothing now
  uint64_t holds = 0;       // times the thread was held
  uint64_t write_offs = 0;  // times the page went with output unacknowledged
};

// The length of UTF-8 `text` in UTF-16 code units (the text is valid UTF-8).
uint64_t utf16_length(std::string_view text);

class OutputWindow {
 public:
  explicit OutputWindow(OutputWindowSettings settings = {}) : settings_(settings) {}

  // The terminal's thread delivered `units`. With `may_hold`, answers whether it must
  // stop reading now (the limit is reached); without, it only counts.
  bool delivered(uint64_t units, bool may_hold);

  // The page took `units` in. Answers whether the terminal's thread wants waking: a held
  // thread may read again, or nothing is unacknowledged any more.
  bool acknowledge(uint64_t units);

  // Asked by a held thread before it reads: whether it stays held.
  bool still_held();
  // The thread reads on whatever is unacknowledged (its output goes elsewhere now).
  void unhold();
  // The page that took the output in has gone: what it never acknowledged is written off.
  void write_off();

  uint64_t unacknowledged() const;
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
  bool held_ = false;
  uint64_t holds_ = 0;
  uint64_t write_offs_ = 0;
};

}  // namespace hm::pty
