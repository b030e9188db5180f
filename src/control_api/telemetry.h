#pragma once
// Usage events of the control API, sent to the main window. Best effort: a route never
// waits for delivery, and when too many events are still pending the new one is dropped.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "host/event_sink.h"

namespace hm::control_api {

inline constexpr const char* kTelemetryEvent = "harrowmint:control-telemetry";
inline constexpr size_t kMaxPendingTelemetry = 256;

class TelemetrySender {
 public:
  // Events are handed to `sink` on `executor`, so a slow sink never holds up a route.
  TelemetrySender(hm::host::EventSink& sink, boost::asio::any_io_executor executor,
                  size_t max_pending = kMaxPendingTelemetry);

  // Sends {name, props} to "main"; `props` gets "surface": "control-cli" first.
  // Returns false when the event was dropped because the queue was full.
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
};

// The event's payload: {"name": name, "props": {"surface": "control-cli", ...props}}.
nlohmann::ordered_json telemetry_payload(const std::string& name, const nlohmann::ordered_json& props);

}  // namespace hm::control_api
