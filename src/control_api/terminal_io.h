#pragma once
// How the control routes type into terminals and wait: a monotonic clock whose sleeps are
// the runtime's timers (tests hand in a manual one), the terminal writer the routes await
// (never blocking a runtime thread), and slow typing.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "control_api/cancellation.h"

namespace hm::pty {
class PtyManager;
}

namespace hm::control_api {

// Milliseconds on a monotonic clock, and sleeps on it.
class RouteClock {
 public:
  virtual ~RouteClock() = default;
  virtual uint64_t now_ms() const = 0;
  // Sleeps `ms` without blocking a thread, or until `cancel` is cancelled. A duration past
  // the end of the clock's range is cut to what the clock can still reach.
  virtual boost::asio::awaitable<void> sleep_ms(uint64_t ms, Cancellation* cancel = nullptr) = 0;
};

// std::chrono::steady_clock with asio timers on the calling coroutine's executor.
RouteClock& steady_route_clock();

// A clock that moves only when slept on: every sleep is recorded, handed to the hook (which
// may change the world, as output arriving meanwhile would, or cancel the request), and
// then moves the time on by the whole duration at once.
class ManualRouteClock : public RouteClock {
 public:
  using SleepHook = std::function<void(uint64_t now_ms, uint64_t sleep_ms)>;
  explicit ManualRouteClock(uint64_t start_ms = 0) : now_(start_ms) {}

  uint64_t now_ms() const override;
  boost::asio::awaitable<void> sleep_ms(uint64_t ms, Cancellation* cancel = nullptr) override;

  void set_hook(SleepHook hook);
  std::vector<uint64_t> sleeps() const;

 private:
  mutable std::mutex mutex_;
  uint64_t now_;
  std::vector<uint64_t> sleeps_;
  SleepHook hook_;
};

// One write to a terminal; the answer is nothing, or the write's error text.
class TerminalWriter {
 public:
  virtual ~TerminalWriter() = default;
  virtual boost::asio::awaitable<std::optional<std::string>> write(uint32_t pty_id, std::string bytes) = 0;
};

// Writes through the PTY manager's queue of the terminal and resumes the route on its own
// executor once the terminal's thread has written the bytes. A missing manager or terminal
// answers "PTY not found". Once `cancel` is cancelled nothing more is queued and a write
// still queued is withdrawn (a stuck terminal then never gets it).
class PtyTerminalWriter : public TerminalWriter {
 public:
  explicit PtyTerminalWriter(std::shared_ptr<hm::pty::PtyManager> manager,
                             std::shared_ptr<Cancellation> cancel = nullptr)
      : manager_(std::move(manager)), cancel_(std::move(cancel)) {}
  boost::asio::awaitable<std::optional<std::string>> write(uint32_t pty_id, std::string bytes) override;

 private:
  std::shared_ptr<hm::pty::PtyManager> manager_;
  std::shared_ptr<Cancellation> cancel_;
};

enum class DeliveryMode { raw, slow_typed };
const char* delivery_mode_name(DeliveryMode mode);  // "raw", "slow-typed"

// Raw: one write of all bytes. Slow-typed: one write per byte, `delay_ms` apart (no wait
// after the last byte); the first failed write ends the typing (earlier bytes stay written).
// A cancelled request types nothing more (kClientGone): not the next byte, not its Enter.
boost::asio::awaitable<std::optional<std::string>> type_slowly(TerminalWriter& writer, uint32_t pty_id,
                                                              std::string bytes, uint64_t delay_ms, DeliveryMode mode,
                                                              RouteClock& clock = steady_route_clock(),
                                                              Cancellation* cancel = nullptr);

}  // namespace hm::control_api
