#pragma once
// The status and tab-list routes, and the router with every route of the table.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <memory>

#include "control_api/router.h"
#include "control_api/telemetry.h"
#include "control_state/control_state.h"

namespace hm::control_api {

// What the routes share: the control state, the telemetry sender and the windows' events
// (for the main-window bridge).
struct RouteContext {
  std::shared_ptr<hm::control::ControlState> state;
  std::shared_ptr<TelemetrySender> telemetry;
  hm::host::EventSink* events = nullptr;
};

// GET /v1/status and GET /v1/tabs.
boost::asio::awaitable<HttpAnswer> handle_status(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_list_tabs(const RouteContext& context, const RouteRequest& request);

// The router of the whole table on `context`.
std::shared_ptr<Router> build_control_router(RouteContext context);

// The connection file of a state's folder.
std::filesystem::path connection_file_path(const hm::control::ControlState& state);

// A path as text, invalid UTF-8 replaced.
std::string path_text(const std::filesystem::path& path);

}  // namespace hm::control_api
