#include "control_api/telemetry.h"

#include <boost/asio/post.hpp>

namespace hm::control_api {

TelemetrySender::TelemetrySender(hm::host::EventSink& sink, boost::asio::any_io_executor executor,
                                 size_t max_pending, size_t max_per_second, Clock clock)
    : shared_(std::make_shared<Shared>()),
      executor_(std::move(executor)),
      max_pending_(max_pending),
      max_per_second_(max_per_second),
      clock_(std::move(clock)) {
  shared_->sink = &sink;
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

bool TelemetrySender::emit(const std::string& name, nlohmann::ordered_json props) {
  {
    std::lock_guard lock(window_mutex_);
    const auto now = clock_();
    if (window_count_ == 0 || now - window_start_ >= std::chrono::seconds(1)) {
      window_start_ = now;
      window_count_ = 0;
    }
    if (window_count_ >= max_per_second_) {
      shared_->dropped.fetch_add(1);
      return false;
    }
    ++window_count_;
  }
  size_t now = shared_->pending.load();
  do {
    if (now >= max_pending_) {
      shared_->dropped.fetch_add(1);
      return false;
    }
  } while (!shared_->pending.compare_exchange_weak(now, now + 1));
  auto payload = telemetry_payload(name, props);
  boost::asio::post(executor_, [shared = shared_, payload = std::move(payload)]() mutable {
    // Failures (no main window, a closed page) are dropped on purpose.
    (void)shared->sink->emit_to("main", kTelemetryEvent, nlohmann::json(payload));
    shared->pending.fetch_sub(1);
  });
  return true;
}

}  // namespace hm::control_api
