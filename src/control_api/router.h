#pragma once
// The route table of the control API: matching, the readers that run before a route, and
// the handlers. Independent of the HTTP library: the server feeds it method, target,
// headers and body.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <array>
#include <boost/asio/awaitable.hpp>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "control_api/answer.h"
#include "control_api/cancellation.h"
#include "control_api/http_readers.h"
#include "control_api/requests.h"

namespace hm::control_api {

enum class RouteId {
  status,
  list_tabs,
  create_tab,
  read_tab,
  send_to_tab,
  run_in_tab,
  send_key,
  rename_tab,
  open_layout,
  list_presets,
  run_preset,
};
inline constexpr size_t kRouteCount = 11;

inline constexpr size_t kMaxBodyBytes = 2 * 1024 * 1024;

// What a handler receives, after the path, query and body were read.
struct RouteRequest {
  RouteId route = RouteId::status;
  const HeaderList* headers = nullptr;
  std::string selector;     // decoded `:selector`, for the routes that have one
  ControlReadQuery query;   // the read route's query
  RequestBody body;         // the POST routes' record
  // Cancelled when the client goes away while the route runs; never null.
  std::shared_ptr<Cancellation> cancel;
};

using RouteHandler = std::function<boost::asio::awaitable<HttpAnswer>(const RouteRequest&)>;

class Router {
 public:
  // A request whose route is known and whose head was read; the body comes next.
  struct Matched {
    RouteId route;
    std::string selector;
    ControlReadQuery query;
    bool wants_body = false;  // a POST route: the body is read as JSON
  };

  // `token` is this run's bearer token; routes without a handler answer 501 once the
  // token was checked.
  explicit Router(std::string token);

  void set_handler(RouteId route, RouteHandler handler);
  bool has_handler(RouteId route) const { return static_cast<bool>(handlers_[static_cast<size_t>(route)]); }

  // Steps before the body: route (404, 405), selector segment, query, content type (415).
  std::variant<HttpAnswer, Matched> match(std::string_view method, std::string_view target,
                                          const HeaderList& headers) const;

  // Reads the body (400, 422) and runs the route. `body` is ignored unless wants_body.
  // `cancel` is the request's (a fresh one when none is given).
  boost::asio::awaitable<HttpAnswer> run(Matched matched, const HeaderList& headers, std::string body,
                                         std::shared_ptr<Cancellation> cancel = nullptr) const;

  // Both steps at once, for a request whose body is already in hand (tests, fuzzing).
  // A body over the limit is refused with 413 as the server does.
  boost::asio::awaitable<HttpAnswer> answer(std::string_view method, std::string_view target,
                                            const HeaderList& headers, std::string body) const;

  const std::string& token() const { return token_; }

 private:
  std::string token_;
  std::array<RouteHandler, kRouteCount> handlers_;
};

// The plain-text answer to a body over the limit, or to a body that could not be received.
HttpAnswer body_too_large_answer();
HttpAnswer body_receive_failed_answer(std::string_view reason);

}  // namespace hm::control_api
