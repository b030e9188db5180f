#pragma once
// Usage events of the control API, sent to the main window. Best effort: a route never
// waits for delivery, and when too many events are still pending the new one is dropped.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <boost/asio/any_io_executor.hpp>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/event_sink.h"

namespace hm::control_api {

inline constexpr const char* kTelemetryEvent = "harrowmint:control-telemetry";
inline constexpr size_t kMaxPendingTelemetry = 256;
// Events handed to the windows per second at most: a client hammering the API must not
// flood the main window's page (the page's event path has no back-pressure).
inline constexpr size_t kMaxTelemetryPerSecond = 200;

class TelemetrySender {
 public:
  // Events are handed to `sink` on `executor`, so a slow sink never holds up a route.
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  TelemetrySender(hm::host::EventSink& sink, boost::asio::any_io_executor executor,
                  size_t max_pending = kMaxPendingTelemetry, size_t max_per_second = kMaxTelemetryPerSecond,
                  Clock clock = [] { return std::chrono::steady_clock::now(); });

  // Sends {name, props} to "main"; `props` gets "surface": "control-cli" first.
  // Returns false when the event was dropped: the queue was full or this second's share
  // was used up.
  bool emit(const std::string& name, nlohmann::ordered_json props);

  size_t pending() const { return shared_->pending.load(); }
  size_t dropped() const { return shared_->dropped.load(); }

 private:
  struct Shared {
    hm::host::EventSink* sink;
    std::atomic<size_t> pending{0};
    std::atomic<size_t> dropped{0};
  };
  std::shared_ptr<Shared> shared_;
  boost::asio::any_io_executor executor_;
  size_t max_pending_;
  size_t max_per_second_;
  Clock clock_;
  std::mutex window_mutex_;
  std::chrono::steady_clock::time_point window_start_{};
  size_t window_count_ = 0;
};

// The event's payload: {"name": name, "props": {"surface": "control-cli", ...props}}.
nlohmann::ordered_json telemetry_payload(const std::string& name, const nlohmann::ordered_json& props);

}  // namespace hm::control_api
