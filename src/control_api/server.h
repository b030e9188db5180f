#pragma once
// The HTTP/1.1 server of the control API (the only Boost.Beast code): one coroutine per
// connection, a time limit on every read and write, the body limit, keep-alive.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "control_api/router.h"

namespace hm::control_api {

struct ServerOptions {
  // How long one read of a request's body, or one write, may take.
  std::chrono::milliseconds io_timeout{30'000};
  // How long a connection may take to send a whole request head, counted from the moment
  // the server waits for it (after the connection opened, or after the last answer).
  std::chrono::milliseconds header_timeout{10'000};
  // Connections served at once. At the limit a new connection takes the place of the one
  // that has waited longest for a request head; when every connection is busy with a
  // request, the new one is closed at once.
  std::size_t max_connections = 256;
  // Where the two start-up failure lines go; stderr by default.
  std::function<void(const std::string&)> print_error;
};

// Adopts `listener_fd` (a bound, listening socket) and serves until the process ends.
// A client that closes its connection while its route runs cancels the request: the route
// stops its work, nothing is answered and the connection is closed.
// A socket that cannot be adopted prints "[control-api:error] failed to adopt listener | ..."
// and the task ends; a failure of the accept loop prints "[control-api:error] server stopped | ...".
boost::asio::awaitable<void> serve_control_api(int listener_fd, std::shared_ptr<const Router> router,
                                               ServerOptions options = {});

// Feeds `input` to one server connection held in memory and returns every byte the server
// wrote back; the connection's end of input follows the bytes. For fuzzing the parser.
std::string serve_bytes_in_memory(std::string_view input, const Router& router);

}  // namespace hm::control_api
