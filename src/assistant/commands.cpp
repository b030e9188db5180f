/*
 * Connects the assistant calls to the host's command table: each handler reads its arguments from
 * the call, hands them to the assistant function and answers with JSON. An AssistantError raised
 * by an awaited request becomes a CommandError with the same text. The streaming and cancel
 * commands share one AssistantRequestRegistry kept in the host's managed state, through which a
 * window or the whole app can also drop its running streams. manage_assistant_state has to run
 * before those two commands are used.
 */
#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include "assistant/assistant.h"
#include "host/app_handle.h"
#include "host/command.h"
#include "strict_json/strict_json.h"

namespace hm::assistant {

namespace {

template <typename T>
T decode_record(const hm::host::Call& call, std::string_view key, const strict_json::Type<T>& type) {
  auto result = strict_json::from_value(type, call.member(key));
  // fail_arg has to leave by throwing: the next statement takes the value out of the result, which
  // a failed decode does not have.
  if (!result) call.fail_arg(key, result.error().text());
  return std::move(result).value();
}

}  // namespace

void manage_assistant_state(hm::host::ManagedState& state) {
  // Held by shared_ptr, so a running stream can keep the registry alive until its own entry is
  // removed.
  state.manage(std::make_shared<AssistantRequestRegistry>());
}

void cancel_window_requests(hm::host::AppHandle& app, const std::string& window_label) {
  // Without a managed registry there is nothing to cancel, so a null result is passed over.
  if (auto registry = app.state().try_get<AssistantRequestRegistry>()) registry->cancel_window(window_label);
}

void cancel_all_requests(hm::host::AppHandle& app) {
  if (auto registry = app.state().try_get<AssistantRequestRegistry>()) registry->cancel_all();
}

void register_assistant_commands(hm::host::CommandTable& table) {
  table.add_async("request_assistant_completion",
                  [](const hm::host::Call& call) -> boost::asio::awaitable<nlohmann::json> {
                    // Decoded outside the try block: a bad argument is reported through fail_arg,
                    // not as an AssistantError.
                    auto request = decode_record(call, "request", completion_request_type());
                    try {
                      auto result = co_await request_assistant_completion(std::move(request));
                      co_return result.to_json();
                    } catch (const AssistantError& e) {
                      throw hm::host::CommandError(e.what());
                    }
                  });

  table.add_async("request_assistant_models",
                  [](const hm::host::Call& call) -> boost::asio::awaitable<nlohmann::json> {
                    auto request = decode_record(call, "request", models_request_type());
                    try {
                      auto result = co_await request_assistant_models(std::move(request));
                      co_return result.to_json();
                    } catch (const AssistantError& e) {
                      throw hm::host::CommandError(e.what());
                    }
                  });

  table.add_async("request_assistant_completion_stream",
                  [](const hm::host::Call& call) -> boost::asio::awaitable<nlohmann::json> {
                    // What the stream needs is taken out of the call before the first co_await.
                    // The event sink alone is passed by reference, so it must outlive the stream.
                    hm::host::AppHandle* app = call.app;
                    std::string request_id = call.text("requestId");
                    auto request = decode_record(call, "request", completion_request_type());
                    auto registry = call.state<AssistantRequestRegistry>("assistantRequests");
                    std::string window_label = call.window_label;
                    try {
                      co_await request_assistant_completion_stream(std::move(request_id), std::move(request),
                                                                   std::move(registry), app->events(),
                                                                   std::move(window_label));
                    } catch (const AssistantError& e) {
                      throw hm::host::CommandError(e.what());
                    }
                    // The text has already gone out as events, so the answer itself is null.
                    co_return nullptr;
                  });

  table.add_sync("cancel_assistant_completion_stream", [](const hm::host::Call& call) -> nlohmann::json {
    std::string request_id = call.text("requestId");
    auto registry = call.state<AssistantRequestRegistry>("assistantRequests");
    // True when a stream with this id was still registered; false for an unknown, finished or
    // already cancelled id.
    return cancel_assistant_completion_stream(*registry, request_id);
  });
}

}  // namespace hm::assistant
