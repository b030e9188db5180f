#pragma once
// How native code reaches the pages, without knowing about GTK or WebKit.

#include <functional>
#include <nlohmann/json.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hm::host {

// True when `name` is a valid event name: non-empty, only letters, digits,
// '-', '/', ':' and '_'.
bool is_valid_event_name(std::string_view name);

// The error text for an event name that may not be emitted.
std::string invalid_event_name_error(std::string_view name);

// Delivers events to the windows' pages. Every method may be called from any
// thread; events from one thread arrive in the order they were emitted.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // Emits to every window. Returns an error text when the name is invalid.
  virtual std::optional<std::string> emit(std::string_view event, nlohmann::json payload) = 0;
  // Emits to the window with `label` only (nothing happens when it does not exist).
  virtual std::optional<std::string> emit_to(std::string_view label, std::string_view event,
                                             nlohmann::json payload) = 0;
  // As `emit_to`, and `handled` is called (on any thread) once the page has run the delivery
  // that carried the event, or once none will run (no such window, a page that hears no
  // events, a call that failed): a sender can wait for a slow page instead of piling
  // deliveries up in it. Not called when an error text is returned. A sink without its own
  // way calls it at once.
  virtual std::optional<std::string> emit_to_then(std::string_view label, std::string_view event,
                                                  nlohmann::json payload, std::function<void()> handled);
  // Emits to every window a payload that is ready JSON text (valid, compact), delivered as it
  // stands so its key order is kept. A sink without its own way parses it and calls `emit`.
  virtual std::optional<std::string> emit_json_text(std::string_view event, std::string json_text);
  // Emits to every window a payload that is the text itself (a JSON string, as `emit` with
  // nlohmann::json(text) would send), handed to the pages without being written as JSON and
  // read back: terminal output, the bulk of every event. `text` is valid UTF-8. A sink
  // without its own way calls `emit`.
  virtual std::optional<std::string> emit_text(std::string_view event, std::string text);
};

// An EventSink that keeps what it was given; for tests.
class RecordingEventSink : public EventSink {
 public:
  struct Event {
    std::string label;  // empty for "every window"
    std::string name;
    nlohmann::json payload;
    std::string payload_text;  // the text given to emit_json_text, else empty
  };
  std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override;
  std::optional<std::string> emit_json_text(std::string_view event, std::string json_text) override;
  std::optional<std::string> emit_to(std::string_view label, std::string_view event, nlohmann::json payload) override;
  std::vector<Event> events() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

}  // namespace hm::host
