#pragma once
// Usage events of the control API, sent to the main window. Best effort: a route never
// waits for delivery. Events are gathered and handed to the page a few times a second, many
// in one delivery, so that no rate of requests floods the page: the next delivery waits for
// the page to have run the one before, then for the interval, so a slow page gets fewer,
// larger deliveries instead of a backlog that holds up its keys and output. One delivery is
//   {"events": [{"name": ..., "props": {"surface": "control-cli", ...}, "count": n}, ...],
//    "dropped": d}
// oldest first; `count` events in a row that were the same are one entry, and `dropped`
// events older than the entries kept were let go (the page would have let them go too: its
// queue keeps the newest events only).

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/any_io_executor.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/event_sink.h"

namespace hm::control_api {

inline constexpr const char* kTelemetryEvent = "harrowmint:control-telemetry";
// Entries kept between two deliveries; the page's usage-event queue holds as many events.
inline constexpr size_t kMaxPendingTelemetry = 400;
// At most one delivery per interval: a few a second however many requests arrive.
inline constexpr std::chrono::milliseconds kTelemetryInterval{250};
// A delivery the page has not been seen to run after this long counts as run (a page that
// never answers still gets usage events, one delivery per this time at most).
inline constexpr std::chrono::milliseconds kTelemetryHandledTimeout{10'000};

class TelemetrySender {
 public:
  // Deliveries are handed to `sink` on `executor`, so a slow sink never holds up a route.
  TelemetrySender(hm::host::EventSink& sink, boost::asio::any_io_executor executor,
                  size_t max_pending = kMaxPendingTelemetry, std::chrono::milliseconds interval = kTelemetryInterval,
                  std::chrono::milliseconds handled_timeout = kTelemetryHandledTimeout);

  // Queues {name, props} for "main"; `props` gets "surface": "control-cli" first. An event
  // after the interval since the page ran the last delivery goes out at once (with whatever
  // joins it on the way); later ones wait for the next delivery.
  void emit(const std::string& name, nlohmann::ordered_json props);

  // Events queued and not delivered yet, and events dropped so far.
  size_t pending() const;
  size_t dropped() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

// The event's payload entry: {"name": name, "props": {"surface": "control-cli", ...props}}.
nlohmann::ordered_json telemetry_payload(const std::string& name, const nlohmann::ordered_json& props);

// The events one delivery stands for, oldest first, each {"name", "props"} (an entry of count n
// is n events), at most the newest `limit`. For windows that count events one by one.
std::vector<nlohmann::json> unpack_telemetry_delivery(const nlohmann::json& delivery, size_t limit = SIZE_MAX);

}  // namespace hm::control_api
