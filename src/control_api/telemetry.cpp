#include "control_api/telemetry.h"

#include <algorithm>
#include <cstdint>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <deque>
#include <mutex>
#include <optional>

namespace hm::control_api {

namespace {

struct Entry {
  nlohmann::ordered_json event;  // {name, props}
  size_t count = 1;
};

}  // namespace

struct TelemetrySender::Shared : std::enable_shared_from_this<TelemetrySender::Shared> {
  hm::host::EventSink* sink = nullptr;
  boost::asio::any_io_executor executor;
  size_t max_pending = kMaxPendingTelemetry;
  std::chrono::milliseconds interval = kTelemetryInterval;
  std::chrono::milliseconds handled_timeout = kTelemetryHandledTimeout;

  mutable std::mutex mutex;
  std::deque<Entry> entries;
  size_t pending = 0;          // events in `entries` and in a delivery on its way
  size_t dropped_since = 0;    // dropped since the last delivery
  size_t dropped_total = 0;
  bool scheduled = false;
  bool awaiting = false;       // a delivery the page has not run yet
  uint64_t delivery_id = 0;    // the newest delivery handed to the sink
  std::shared_ptr<boost::asio::steady_timer> watchdog;  // ends the wait for a page that never answers
  std::optional<std::chrono::steady_clock::time_point> last_delivery;  // when the page ran it

  // Called with `mutex` held, once something is queued and neither a delivery is scheduled
  // nor one is waiting for the page.
  void schedule_locked() {
    scheduled = true;
    auto now = std::chrono::steady_clock::now();
    auto delay = std::chrono::steady_clock::duration::zero();
    if (last_delivery && *last_delivery + interval > now) delay = *last_delivery + interval - now;
    auto self = shared_from_this();
    if (delay == std::chrono::steady_clock::duration::zero()) {
      boost::asio::post(executor, [self] { self->deliver(); });
      return;
    }
    auto timer = std::make_shared<boost::asio::steady_timer>(executor, delay);
    timer->async_wait([self, timer](const boost::system::error_code&) { self->deliver(); });
  }

  void deliver() {
    std::deque<Entry> taken;
    size_t dropped_now;
    size_t count = 0;
    uint64_t id = 0;
    {
      std::lock_guard lock(mutex);
      taken.swap(entries);
      dropped_now = dropped_since;
      dropped_since = 0;
      scheduled = false;
      if (!taken.empty() || dropped_now > 0) {
        awaiting = true;
        id = ++delivery_id;
      }
    }
    if (id != 0) {
      nlohmann::json list = nlohmann::json::array();
      for (auto& entry : taken) {
        nlohmann::json item(std::move(entry.event));
        item["count"] = entry.count;
        count += entry.count;
        list.push_back(std::move(item));
      }
      // The page's answer comes on the main thread: it is taken on our executor. Failures (no
      // main window, a closed page) are dropped on purpose, and count as run.
      std::weak_ptr<Shared> weak = shared_from_this();
      auto ran = [weak, id] {
        if (auto self = weak.lock()) boost::asio::post(self->executor, [self, id] { self->handled(id); });
      };
      auto error = sink->emit_to_then("main", kTelemetryEvent,
                                      nlohmann::json{{"events", std::move(list)}, {"dropped", dropped_now}}, ran);
      if (error) {
        handled(id);
      } else {
        auto timer = std::make_shared<boost::asio::steady_timer>(executor, handled_timeout);
        auto self = shared_from_this();
        timer->async_wait([self, id](const boost::system::error_code& ec) {
          if (!ec) self->handled(id);
        });
        std::lock_guard lock(mutex);
        if (awaiting && id == delivery_id) {
          watchdog = std::move(timer);
        } else {
          timer->cancel();  // the page was quicker (both run on this executor)
        }
      }
    }
    std::lock_guard lock(mutex);
    pending -= std::min(pending, count);
  }

  // The page has run delivery `id` (or it counts as run): the next may be scheduled.
  void handled(uint64_t id) {
    std::lock_guard lock(mutex);
    if (!awaiting || id != delivery_id) return;
    awaiting = false;
    if (watchdog) watchdog->cancel();
    watchdog.reset();
    last_delivery = std::chrono::steady_clock::now();
    if ((!entries.empty() || dropped_since > 0) && !scheduled) schedule_locked();
  }
};

TelemetrySender::TelemetrySender(hm::host::EventSink& sink, boost::asio::any_io_executor executor, size_t max_pending,
                                 std::chrono::milliseconds interval, std::chrono::milliseconds handled_timeout)
    : shared_(std::make_shared<Shared>()) {
  shared_->sink = &sink;
  shared_->executor = std::move(executor);
  shared_->max_pending = std::max<size_t>(1, max_pending);
  shared_->interval = interval;
  shared_->handled_timeout = handled_timeout;
}

nlohmann::ordered_json telemetry_payload(const std::string& name, const nlohmann::ordered_json& props) {
  nlohmann::ordered_json full = {{"surface", "control-cli"}};
  if (props.is_object())
    for (auto it = props.begin(); it != props.end(); ++it)
      if (it.key() != "surface") full[it.key()] = it.value();
  nlohmann::ordered_json payload;
  payload["name"] = name;
  payload["props"] = std::move(full);
  return payload;
}

void TelemetrySender::emit(const std::string& name, nlohmann::ordered_json props) {
  auto event = telemetry_payload(name, props);
  auto& s = *shared_;
  std::lock_guard lock(s.mutex);
  if (!s.entries.empty() && s.entries.back().event == event) {
    ++s.entries.back().count;
  } else {
    s.entries.push_back({std::move(event), 1});
    if (s.entries.size() > s.max_pending) {
      const size_t gone = s.entries.front().count;
      s.entries.pop_front();
      s.pending -= gone;
      s.dropped_since += gone;
      s.dropped_total += gone;
    }
  }
  ++s.pending;
  if (!s.scheduled && !s.awaiting) s.schedule_locked();
}

size_t TelemetrySender::pending() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->pending;
}

size_t TelemetrySender::dropped() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->dropped_total;
}

std::vector<nlohmann::json> unpack_telemetry_delivery(const nlohmann::json& delivery, size_t limit) {
  std::vector<nlohmann::json> out;
  if (!delivery.is_object() || !delivery.contains("events") || !delivery["events"].is_array()) return out;
  const auto& list = delivery["events"];
  // Newest first up to the limit, then turned around.
  for (auto it = list.rbegin(); it != list.rend() && out.size() < limit; ++it) {
    if (!it->is_object()) continue;
    size_t count = it->contains("count") && (*it)["count"].is_number_unsigned() ? (*it)["count"].get<size_t>() : 1;
    nlohmann::json event = {{"name", it->value("name", nlohmann::json())}, {"props", it->value("props", nlohmann::json::object())}};
    for (size_t i = 0; i < count && out.size() < limit; ++i) out.push_back(event);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace hm::control_api
