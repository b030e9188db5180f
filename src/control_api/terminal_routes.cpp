/*
 * Connects six route ids to the functions that serve them, through one helper that wraps each
 * function in a closure for the router.
 */
#include "control_api/terminal_routes.h"

namespace hm::control_api {

void install_terminal_routes(Router& router, const RouteContext& context) {
  auto bind = [&](RouteId id, boost::asio::awaitable<HttpAnswer> (*fn)(const RouteContext&, const RouteRequest&)) {
    // The context is captured by value, so the closure does not depend on the caller's reference
    // staying alive.
    router.set_handler(id, [context, fn](const RouteRequest& request) { return fn(context, request); });
  };
  bind(RouteId::send_to_tab, &handle_send_to_tab);
  bind(RouteId::send_key, &handle_send_key);
  bind(RouteId::run_in_tab, &handle_run_in_tab);
  bind(RouteId::read_tab, &handle_read_tab);
  bind(RouteId::list_presets, &handle_list_presets);
  bind(RouteId::run_preset, &handle_run_preset);
}

}  // namespace hm::control_api
