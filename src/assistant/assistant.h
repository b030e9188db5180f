#pragma once
// The assistant's native commands: one-shot chat completion, streamed chat completion with
// cancellation, and model discovery. Each runs as a coroutine on the async runtime; the HTTP
// work itself runs on the HTTP client's own thread, so no runtime thread ever blocks.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "assistant/records.h"

namespace hm::host {
class AppHandle;
class CommandTable;
class EventSink;
class ManagedState;
}  // namespace hm::host

namespace hm::assistant {

struct AssistantCompletionResult {
  std::string content;
  std::optional<std::string> model;
  nlohmann::json to_json() const;  // {"content", "model"}
};

struct AssistantModelsResult {
  std::string endpoint;
  std::vector<std::string> models;
  nlohmann::json to_json() const;  // {"endpoint", "models"}
};

// Both throw AssistantError with the text for the page.
boost::asio::awaitable<AssistantCompletionResult> request_assistant_completion(AssistantCompletionRequest request);
boost::asio::awaitable<AssistantModelsResult> request_assistant_models(AssistantModelsRequest request);

// One running stream's stop signal. Firing it (or dropping the registry's hold on it) stops the
// stream at its next wait and closes its transfer.
class CancelSignal {
 public:
  void fire();
  bool fired() const;
  // Runs `on_fire` now when already fired, else when fired later (replacing an earlier one).
  void on_fire(std::function<void()> callback);

 private:
  mutable std::mutex mutex_;
  bool fired_ = false;
  std::function<void()> callback_;
};

// Running streams by request id, each with the label of the window that started it.
class AssistantRequestRegistry {
 public:
  // Stores `signal` under `id`; an earlier stream under that id is stopped.
  void insert(const std::string& id, std::shared_ptr<CancelSignal> signal, std::string window_label = {});
  // Removes the entry for `id` only when it is still `signal`.
  void remove_if_same(const std::string& id, const std::shared_ptr<CancelSignal>& signal);
  // Removes and fires the entry for `id`; false when there is none.
  bool cancel(const std::string& id);
  // Removes and fires every entry started by the window `label`.
  void cancel_window(const std::string& label);
  // Removes and fires every entry.
  void cancel_all();
  size_t size() const;

 private:
  struct Entry {
    std::shared_ptr<CancelSignal> signal;
    std::string window_label;
  };
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

// Streams the completion, emitting "assistant-stream:{id}" events to `events`. Ends normally after
// the "done" event; throws AssistantError otherwise ("AI Help request stopped." when cancelled).
// The whole reply body is bounded (16 MiB): past it the stream fails and what was emitted stays.
// `window_label` names the window that asked; its streams stop when it closes.
boost::asio::awaitable<void> request_assistant_completion_stream(std::string request_id,
                                                                 AssistantCompletionRequest request,
                                                                 std::shared_ptr<AssistantRequestRegistry> registry,
                                                                 hm::host::EventSink& events,
                                                                 std::string window_label = {});

bool cancel_assistant_completion_stream(AssistantRequestRegistry& registry, const std::string& request_id);

// A window went (closed by its button, the window manager or quitting): the streams it started
// stop as by the cancel command.
void cancel_window_requests(hm::host::AppHandle& app, const std::string& window_label);

// The application quits: every stream stops as by the cancel command, before the windows'
// close handshakes (a slow page must not keep a provider connection open).
void cancel_all_requests(hm::host::AppHandle& app);

// Registers the request registry as managed state (once, at start-up).
void manage_assistant_state(hm::host::ManagedState& state);

// request_assistant_completion, request_assistant_completion_stream,
// cancel_assistant_completion_stream, request_assistant_models.
void register_assistant_commands(hm::host::CommandTable& table);

}  // namespace hm::assistant
