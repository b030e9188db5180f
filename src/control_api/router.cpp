/*
 * Takes a request in two stages, so that whatever the head alone can decide is answered before the
 * body is looked at. The first stage finds the route and decodes its selector and query; the
 * second turns the body into the route's record and calls the handler stored under the route's
 * number. Either stage can end the request with an answer of its own. Handlers check the token
 * themselves, and the router does so only for a route that has none.
 */
#include "control_api/router.h"

#include "control_api/auth.h"

namespace hm::control_api {

namespace {

// `found` separates an unknown path (404) from a known path with the wrong method (405).
// `raw_selector` is still encoded and is a view into the request target, so it must not outlive
// it.
struct PathMatch {
  bool found = false;
  // The methods the path serves, and the route for each.
  std::optional<RouteId> get;
  std::optional<RouteId> post;
  std::string_view raw_selector;
};

PathMatch match_path(std::string_view path) {
  PathMatch m;
  auto exact = [&](std::optional<RouteId> get, std::optional<RouteId> post) {
    m.found = true;
    m.get = get;
    m.post = post;
  };
  if (path == "/v1/status") exact(RouteId::status, std::nullopt);
  else if (path == "/v1/tabs") exact(RouteId::list_tabs, RouteId::create_tab);
  else if (path == "/v1/layout/open") exact(std::nullopt, RouteId::open_layout);
  else if (path == "/v1/presets") exact(RouteId::list_presets, std::nullopt);
  else if (path == "/v1/presets/run") exact(std::nullopt, RouteId::run_preset);
  else if (path.starts_with("/v1/tabs/")) {
    // 9 is the length of "/v1/tabs/". For "/v1/tabs/abc/send" the rest is "abc/send", the slash is
    // at 3, the segment is "abc" and the action is "send".
    std::string_view rest = path.substr(9);
    size_t slash = rest.find('/');
    // No slash means there is no action, and a slash at 0 means an empty selector; both stay not
    // found.
    if (slash == std::string_view::npos || slash == 0) return m;
    std::string_view segment = rest.substr(0, slash);
    // Everything after the first slash has to equal an action, so "abc/send/" and "a/b/send" match
    // nothing. A slash within a selector must arrive encoded.
    std::string_view action = rest.substr(slash + 1);
    if (action == "read") exact(RouteId::read_tab, std::nullopt);
    else if (action == "send") exact(std::nullopt, RouteId::send_to_tab);
    else if (action == "run") exact(std::nullopt, RouteId::run_in_tab);
    else if (action == "key") exact(std::nullopt, RouteId::send_key);
    else if (action == "rename") exact(std::nullopt, RouteId::rename_tab);
    else return m;
    m.raw_selector = segment;
  }
  return m;
}

bool has_selector(RouteId route) {
  switch (route) {
    case RouteId::read_tab:
    case RouteId::send_to_tab:
    case RouteId::run_in_tab:
    case RouteId::send_key:
    case RouteId::rename_tab:
      return true;
    default:
      return false;
  }
}

// Lifts the reader's result for one record type into the variant shared by all routes, so
// read_body_for can return a single type. The handler must later ask for the same record, since
// std::get throws on another.
template <typename Record>
std::variant<RequestBody, BodyRefusal> read_as(std::string_view body) {
  auto read = read_request_body<Record>(body);
  if (auto* refusal = std::get_if<BodyRefusal>(&read)) return *refusal;
  return RequestBody(std::move(std::get<Record>(read)));
}

std::variant<RequestBody, BodyRefusal> read_body_for(RouteId route, std::string_view body) {
  switch (route) {
    case RouteId::create_tab: return read_as<ControlCreateTabRequest>(body);
    case RouteId::send_to_tab: return read_as<ControlSendRequest>(body);
    case RouteId::run_in_tab: return read_as<ControlRunRequest>(body);
    case RouteId::send_key: return read_as<ControlKeyRequest>(body);
    case RouteId::rename_tab: return read_as<ControlRenameTabRequest>(body);
    case RouteId::open_layout: return read_as<ControlOpenLayoutRequest>(body);
    case RouteId::run_preset: return read_as<ControlPresetRunRequest>(body);
    default: return RequestBody{};
  }
}

}  // namespace

HttpAnswer body_too_large_answer() {
  return plain_refusal(413, "Failed to buffer the request body: length limit exceeded");
}

HttpAnswer body_receive_failed_answer(std::string_view reason) {
  return plain_refusal(400, "Failed to buffer the request body: " + std::string(reason));
}

Router::Router(std::string token) : token_(std::move(token)) {}

// The enum value is the array index, so kRouteCount has to grow with RouteId. Setting a route
// again replaces its handler.
void Router::set_handler(RouteId route, RouteHandler handler) {
  handlers_[static_cast<size_t>(route)] = std::move(handler);
}

std::variant<HttpAnswer, Router::Matched> Router::match(std::string_view method, std::string_view target,
                                                          const HeaderList& headers) const {
  // With no '?' q is npos, and substr(0, npos) yields the whole target as the path.
  size_t q = target.find('?');
  std::string_view path = target.substr(0, q);
  std::string_view query = q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
  // A fragment is cut from the query only: "x=1#y" becomes "x=1". A '#' ahead of any '?' stays in
  // the path and takes part in the matching.
  size_t hash = query.find('#');
  if (hash != std::string_view::npos) query = query.substr(0, hash);

  PathMatch m = match_path(path);
  if (!m.found) return empty_answer(404);
  std::optional<RouteId> route;
  // Methods are compared exactly, so "get" or HEAD on a known path selects no route and ends in
  // the 405 below.
  if (method == "GET") route = m.get;
  else if (method == "POST") route = m.post;
  if (!route) {
    HttpAnswer answer = empty_answer(405);
    // A found path serves at least one method, so without a GET route it must be POST. "/v1/tabs"
    // serves both and is corrected on the next line.
    answer.allow = m.get ? "GET" : "POST";
    if (m.get && m.post) answer.allow = "GET,POST";
    return answer;
  }

  // No route is listed under both methods, so equality with the POST side means the request was a
  // POST. A GET of "/v1/tabs" compares create_tab with list_tabs and wants no body.
  Matched matched{*route, {}, {}, m.post == route};
  if (has_selector(*route)) {
    auto segment = read_selector_segment(m.raw_selector);
    if (auto* refusal = std::get_if<PathRefusal>(&segment)) return plain_refusal(400, refusal->text);
    matched.selector = std::move(std::get<std::string>(segment));
  }
  if (*route == RouteId::read_tab) {
    auto read = read_tab_read_query(query);
    if (auto* message = std::get_if<std::string>(&read))
      return plain_refusal(400, "Failed to deserialize query string: " + *message);
    matched.query = std::move(std::get<ControlReadQuery>(read));
  }
  // Checked from the headers alone, so a wrong content type is refused without the body having
  // been received.
  if (matched.wants_body) {
    const std::string* type = find_header(headers, "content-type");
    if (!type || !is_json_content_type(*type))
      return plain_refusal(415, "Expected request with `Content-Type: application/json`");
  }
  return matched;
}

// The request keeps a pointer to `headers` and the handler is used in place, so the caller must
// keep both the headers and this router alive until the coroutine has finished.
boost::asio::awaitable<HttpAnswer> Router::run(Matched matched, const HeaderList& headers, std::string body,
                                               std::shared_ptr<Cancellation> cancel) const {
  RouteRequest request;
  // Handlers use the cancellation without a null check, so one is created when the caller gave
  // none.
  request.cancel = cancel ? std::move(cancel) : std::make_shared<Cancellation>();
  request.route = matched.route;
  request.headers = &headers;
  request.selector = std::move(matched.selector);
  request.query = std::move(matched.query);
  if (matched.wants_body) {
    auto read = read_body_for(matched.route, body);
    // The body is read ahead of the handler, so a malformed one is refused before the token is
    // looked at.
    if (auto* refusal = std::get_if<BodyRefusal>(&read)) co_return plain_refusal(refusal->status, refusal->text);
    request.body = std::move(std::get<RequestBody>(read));
  }
  const RouteHandler& handler = handlers_[static_cast<size_t>(matched.route)];
  if (!handler) {
    if (auto refused = check_control_token(headers, token_)) co_return write_control_error(*refused);
    co_return empty_answer(501);
  }
  // Awaited here, not handed back to the caller, because `request` lives in this coroutine's frame
  // and the handler holds a reference to it.
  co_return co_await handler(request);
}

boost::asio::awaitable<HttpAnswer> Router::answer(std::string_view method, std::string_view target,
                                                  const HeaderList& headers, std::string body) const {
  auto matched = match(method, target, headers);
  if (auto* early = std::get_if<HttpAnswer>(&matched)) co_return *early;
  auto& m = std::get<Matched>(matched);
  // The limit is inclusive: 2097152 bytes pass and 2097153 are refused. Routes that want no body
  // skip the test, as their body is ignored.
  if (m.wants_body && body.size() > kMaxBodyBytes) co_return body_too_large_answer();
  co_return co_await run(std::move(m), headers, std::move(body));
}

}  // namespace hm::control_api
