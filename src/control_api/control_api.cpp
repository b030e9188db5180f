/*
 * Brings the control server up, answers the native command that asks for its connection details,
 * and takes the connection file away at exit. Start-up runs in a fixed order: bind, write the
 * file, build the router, spawn the server. The command reads the file back for the address and
 * token instead of taking them from memory. ControlState links the steps, since it supplies the
 * folder and the token for both writing and removal.
 */
#include "control_api/control_api.h"

#include <unistd.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>

#include "control_api/bridge.h"
#include "control_api/connection_file.h"
#include "control_api/listener.h"
#include "runtime/runtime.h"

namespace hm::control_api {

std::variant<StartedControlServer, std::string> start_control_server(std::shared_ptr<hm::control::ControlState> state,
                                                                     hm::host::EventSink& events,
                                                                     boost::asio::any_io_executor executor,
                                                                     ServerOptions options) {
  // Binding comes first because the port is only known afterwards, and the file must name it in
  // the base URL.
  auto bound = bind_loopback_listener();
  if (auto* error = std::get_if<std::string>(&bound)) return *error;
  auto listener = std::get<BoundListener>(bound);
  // The server has not taken over the descriptor yet, so a failure here must close it before
  // returning.
  try {
    write_connection_file(state->base_dir(), {listener.base_url(), state->auth_token(), now_epoch_ms()});
  } catch (const std::exception& e) {
    ::close(listener.fd);
    return std::string(e.what());
  }
  auto telemetry = std::make_shared<TelemetrySender>(events, executor);
  // The router is given the address of `events`, so the sink must live as long as the router uses
  // it.
  auto router = build_control_router({state, telemetry, &events});
  // `detached` drops the coroutine's outcome, even an exception. The returned value therefore says
  // only that start-up worked, not that serving goes on.
  boost::asio::co_spawn(executor, serve_control_api(listener.fd, router, std::move(options)), boost::asio::detached);
  return StartedControlServer{listener.base_url(), listener.port, router, telemetry};
}

std::optional<std::string> start_control_api(hm::host::AppHandle& app,
                                             std::shared_ptr<hm::control::ControlState> state) {
  auto started = start_control_server(std::move(state), app.events(), app.runtime().executor());
  if (auto* error = std::get_if<std::string>(&started)) return *error;
  return std::nullopt;
}

std::variant<nlohmann::ordered_json, std::string> control_connection_details(const hm::control::ControlState& state) {
  const auto path = connection_file_path(state);
  auto read = parse_connection_info(path);
  // A missing file, for example, gives "No such file or directory (500 Internal Server Error)".
  if (auto* error = std::get_if<ControlApiError>(&read))
    return error->message + " (" + status_line_text(error->status) + ")";
  const auto& info = std::get<ControlConnectionInfo>(read);
  nlohmann::ordered_json details;
  details["ok"] = true;
  details["baseUrl"] = info.base_url;
  details["authToken"] = info.auth_token;
  details["infoPath"] = path_text(path);
  details["updatedAtMs"] = info.updated_at_ms;
  // The tab count and the instance id come from the live state, while the address, token and time
  // above and below come from the file.
  details["connectedTabs"] = state.session.size();
  details["instanceId"] = state.instance_id();
  details["windowLabel"] = "main";
  return details;
}

bool may_read_connection_info(const std::string& window_label) {
  return window_label == "main" || window_label == "settings";
}

void register_control_api_commands(hm::host::CommandTable& table) {
  // Answered as ready JSON text so the keys reach the page in their order.
  table.add_deferred("get_control_connection_info", [](const hm::host::Call& call, hm::host::Responder responder) {
    // The window is checked before the state or the file is touched, so a refused window causes no
    // read.
    if (!may_read_connection_info(call.window_label)) return responder.fail(kWindowRefusal);
    auto state = call.state<hm::control::ControlState>("controlState");
    auto details = control_connection_details(*state);
    if (auto* error = std::get_if<std::string>(&details)) return responder.fail(*error);
    responder.ok_json_text(compact_json(std::get<nlohmann::ordered_json>(details)));
  });
  register_bridge_commands(table);
}

void remove_connection_file_at_exit(hm::host::AppHandle& app) {
  auto state = app.state().try_get<hm::control::ControlState>();
  if (!state) return;
  remove_connection_file_if_ours(state->base_dir(), state->auth_token());
}

}  // namespace hm::control_api
