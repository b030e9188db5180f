#pragma once
// The control API's start-up steps, its native command and its exit step.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/any_io_executor.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "control_api/routes.h"
#include "control_api/server.h"
#include "control_state/control_state.h"
#include "host/app_handle.h"
#include "host/command.h"

namespace hm::control_api {

struct StartedControlServer {
  std::string base_url;
  uint16_t port = 0;
  std::shared_ptr<Router> router;
  std::shared_ptr<TelemetrySender> telemetry;
};

// Binds 127.0.0.1:0, writes control-api.json in the state's folder, builds the router and
// starts the server on `executor`. Returns the error text when the listener or the file
// cannot be had (the listener is closed then).
std::variant<StartedControlServer, std::string> start_control_server(std::shared_ptr<hm::control::ControlState> state,
                                                                     hm::host::EventSink& events,
                                                                     boost::asio::any_io_executor executor,
                                                                     ServerOptions options = {});

// The setup hook's step: the server on the application's runtime, events to its windows.
std::optional<std::string> start_control_api(hm::host::AppHandle& app,
                                             std::shared_ptr<hm::control::ControlState> state);

// get_control_connection_info's answer (key order: ok, baseUrl, authToken, infoPath,
// updatedAtMs, connectedTabs, instanceId, windowLabel), read back from the file; or the
// command's error text "<message> (<status> <reason>)".
std::variant<nlohmann::ordered_json, std::string> control_connection_details(const hm::control::ControlState& state);

// Windows that may ask for the connection details.
bool may_read_connection_info(const std::string& window_label);
inline constexpr const char* kWindowRefusal = "This command is not available in this window.";

// get_control_connection_info, sync_control_state and resolve_control_window_request.
void register_control_api_commands(hm::host::CommandTable& table);

// At exit: removes control-api.json when it still holds this run's token, so a second
// instance that started later keeps its file. Does nothing without a control state.
void remove_connection_file_at_exit(hm::host::AppHandle& app);

}  // namespace hm::control_api
