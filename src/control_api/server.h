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
  // How long one read (a request's head or body) or one write may take.
  std::chrono::milliseconds io_timeout{30'000};
  // Where the two start-up failure lines go; stderr by default.
  std::function<void(const std::string&)> print_error;
};

// Adopts `listener_fd` (a bound, listening socket) and serves until the process ends.
// A socket that cannot be adopted prints "[control-api:error] failed to adopt listener | ..."
// and the task ends; a failure of the accept loop prints "[control-api:error] server stopped | ...".
boost::asio::awaitable<void> serve_control_api(int listener_fd, std::shared_ptr<const Router> router,
                                               ServerOptions options = {});

// Feeds `input` to one server connection held in memory and returns every byte the server
// wrote back; the connection's end of input follows the bytes. For fuzzing the parser.
std::string serve_bytes_in_memory(std::string_view input, const Router& router);

}  // namespace hm::control_api
