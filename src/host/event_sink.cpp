/*
 * Checks event names and supplies fallback behaviour for event sinks, along with a sink that keeps
 * events in memory. The base class's text variants turn their input into a JSON value and hand it
 * to emit. The recording sink refuses a bad name before it stores anything, and a mutex guards its
 * list. Throughout, an empty optional means success and a string is the error.
 */
#include "host/event_sink.h"

namespace hm::host {

// Accepts ASCII only: "app:ready" passes, while "app.ready", a name with a space and the empty
// name fail. Bytes of a non-ASCII character lie outside these ranges and fail too.
bool is_valid_event_name(std::string_view name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '/' ||
              c == ':' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string invalid_event_name_error(std::string_view name) {
  return "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`; got \"" + std::string(name) +
         "\"";
}

std::optional<std::string> EventSink::emit_json_text(std::string_view event, std::string json_text) {
  return emit(event, nlohmann::json::parse(json_text));
}

std::optional<std::string> EventSink::emit_text(std::string_view event, std::string text) {
  return emit(event, nlohmann::json(std::move(text)));
}

std::optional<std::string> EventSink::emit_to_then(std::string_view label, std::string_view event,
                                                   nlohmann::json payload, std::function<void()> handled) {
  auto error = emit_to(label, event, std::move(payload));
  // In this default, handled runs on the calling thread before the function returns, and not at
  // all when emit_to reports an error.
  if (!error && handled) handled();
  return error;
}

std::optional<std::string> RecordingEventSink::emit_json_text(std::string_view event, std::string json_text) {
  if (!is_valid_event_name(event)) return invalid_event_name_error(event);
  std::lock_guard lock(mutex_);
  // Braced initialisers are evaluated left to right, so the text is parsed before it is moved.
  // Keeping the original text preserves its key order. An empty label marks an event sent without
  // a target.
  events_.push_back({"", std::string(event), nlohmann::json::parse(json_text), std::move(json_text)});
  return std::nullopt;
}

std::optional<std::string> RecordingEventSink::emit(std::string_view event, nlohmann::json payload) {
  if (!is_valid_event_name(event)) return invalid_event_name_error(event);
  std::lock_guard lock(mutex_);
  events_.push_back({"", std::string(event), std::move(payload), {}});
  return std::nullopt;
}

std::optional<std::string> RecordingEventSink::emit_to(std::string_view label, std::string_view event,
                                                       nlohmann::json payload) {
  if (!is_valid_event_name(event)) return invalid_event_name_error(event);
  std::lock_guard lock(mutex_);
  events_.push_back({std::string(label), std::string(event), std::move(payload), {}});
  return std::nullopt;
}

std::vector<RecordingEventSink::Event> RecordingEventSink::events() const {
  std::lock_guard lock(mutex_);
  // Returns a copy made under the lock, so the caller can read it while other threads go on
  // recording.
  return events_;
}

void RecordingEventSink::clear() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

}  // namespace hm::host
