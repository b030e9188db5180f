/*
 * Answers the two read-only routes, status and tab list, from snapshots of the session, and wires
 * handlers to a new router. Each route's context is bound in at that point, so the router can call
 * it with the request alone.
 */
#include "control_api/routes.h"

#include "control_api/auth.h"
#include "control_api/connection_file.h"
#include "control_api/http_readers.h"
#include "control_api/terminal_routes.h"
#include "control_api/workspace_routes.h"

namespace hm::control_api {

std::filesystem::path connection_file_path(const hm::control::ControlState& state) {
  return state.base_dir() / kConnectionFileName;
}

// A file name may hold bytes that are not UTF-8, and the JSON library throws when it serializes
// such a string, so the path is converted before it goes into an answer.
std::string path_text(const std::filesystem::path& path) { return utf8_lossy(path.native()); }

boost::asio::awaitable<HttpAnswer> handle_status(const RouteContext& context, const RouteRequest& request) {
  const auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto path = connection_file_path(state);
  // The connection file is parsed anew for each status request, so the base URL reported is the
  // one on disk now, and a file that cannot be read as connection info fails the request.
  auto info = parse_connection_info(path);
  if (auto* error = std::get_if<ControlApiError>(&info)) co_return write_control_error(*error);
  const size_t count = state.session.snapshot_session_tabs().size();
  context.telemetry->emit("control_cli_status", {{"tabCount", count}});
  nlohmann::ordered_json body;
  body["ok"] = true;
  body["baseUrl"] = std::get<ControlConnectionInfo>(info).base_url;
  body["infoPath"] = path_text(path);
  body["connectedTabs"] = count;
  body["instanceId"] = state.instance_id();
  body["windowLabel"] = "main";
  co_return json_answer(body);
}

boost::asio::awaitable<HttpAnswer> handle_list_tabs(const RouteContext& context, const RouteRequest& request) {
  const auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  auto tabs = state.session.snapshot_session_tabs();
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& tab : tabs) list.push_back(tab.to_json());
  // The count comes from the snapshot that was listed, so telemetry and answer agree even if tabs
  // change meanwhile.
  context.telemetry->emit("control_cli_tabs", {{"tabCount", tabs.size()}});
  nlohmann::ordered_json body;
  body["tabs"] = std::move(list);
  co_return json_answer(body);
}

// `context.state` must be set, since its token is read at once; the router answers with that token
// for routes left without a handler.
std::shared_ptr<Router> build_control_router(RouteContext context) {
  auto router = std::make_shared<Router>(context.state->auth_token());
  auto bind = [&](RouteId id, boost::asio::awaitable<HttpAnswer> (*fn)(const RouteContext&, const RouteRequest&)) {
    // The context is captured by value, because the parameter is gone once this function returns.
    // The handler gets a reference to the copy inside the stored closure, which must therefore
    // outlive any running route.
    router->set_handler(id, [context, fn](const RouteRequest& request) { return fn(context, request); });
  };
  bind(RouteId::status, &handle_status);
  bind(RouteId::list_tabs, &handle_list_tabs);
  bind(RouteId::create_tab, &handle_create_tab);
  bind(RouteId::rename_tab, &handle_rename_tab);
  bind(RouteId::open_layout, &handle_open_layout);
  // Adds the terminal routes to the same router before it is shared, so callers receive it with
  // its handlers in place.
  install_terminal_routes(*router, context);
  return router;
}

}  // namespace hm::control_api
