#pragma once
// The routes that type into and read from terminal tabs, and the preset routes:
//   POST /v1/tabs/:selector/send, POST /v1/tabs/:selector/key, POST /v1/tabs/:selector/run,
//   GET /v1/tabs/:selector/read, GET /v1/presets, POST /v1/presets/run.
// Every check answers before anything is written; writes are awaited through the terminal's
// write queue, so a terminal that does not read its input holds up only its own request.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>

#include "control_api/routes.h"

namespace hm::control_api {

boost::asio::awaitable<HttpAnswer> handle_send_to_tab(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_send_key(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_run_in_tab(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_read_tab(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_list_presets(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_run_preset(const RouteContext& context, const RouteRequest& request);

// Sets the six handlers above on `router`.
void install_terminal_routes(Router& router, const RouteContext& context);

// The key table: the one byte a key name writes, after trimming white space and folding
// A-Z ("ctrl+c" or "^c", "ctrl+d" or "^d", "ctrl+z" or "^z", "tab", "esc" or "escape",
// "enter" or "return").
std::optional<char> control_key_byte(std::string_view key);

}  // namespace hm::control_api
