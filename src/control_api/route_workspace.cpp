// POST /v1/tabs, POST /v1/tabs/:selector/rename and POST /v1/layout/open.

#include "control_api/auth.h"
#include "control_api/payload.h"
#include "control_api/route_text.h"
#include "control_api/selectors.h"
#include "control_api/workspace_routes.h"

namespace hm::control_api {

namespace sj = hm::strict_json;
using hm::control::ControlTabSummary;

namespace {

constexpr const char* kNameRequired = "Tab name is required.";

// An unset text is sent as an explicit null, so the key is present in the payload either way.
nlohmann::json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// Copies just what the main window reports. Activity, output counters, last input and the update
// time keep their defaults until the calling route sets them.
ControlTabSummary summary_of_item(const ControlTabSyncItem& item) {
  ControlTabSummary s;
  s.tab_id = item.tab_id;
  s.pty_id = item.pty_id;
  s.title = item.title;
  s.shell = item.shell;
  return s;
}

// The main-window bridge for a route: the wait ends when the route's client leaves.
boost::asio::awaitable<BridgeResult> ask_main_window(const RouteContext& context, const RouteRequest& request,
                                                     const char* kind, nlohmann::json payload) {
  // The answer is either a string, which the routes treat as the main window's refusal or a failed
  // wait, or the JSON reply, which they still have to validate.
  co_return co_await request_main_window(*context.state, *context.events, kind, std::move(payload),
                                         steady_bridge_clock(), kBridgeTimeout, request.cancel.get());
}

// The result is the error, not the value: an engaged optional means failure and holds the reader's
// text, while nullopt means `out` was assigned. On failure `out` is left as it was.
template <typename T>
std::optional<std::string> read_member(const sj::Type<T>& type, const nlohmann::json& value, T& out) {
  auto read = sj::from_value(type, value);
  if (!read) return read.error().text();
  out = std::move(read).value();
  return std::nullopt;
}

}  // namespace

// The tab is made by the main window, and this route only validates the name, asks and reports. A
// message from the bridge becomes 400, while a reply that cannot be read as a tab item becomes
// 500.
boost::asio::awaitable<HttpAnswer> handle_create_tab(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto& body = std::get<ControlCreateTabRequest>(request.body);

  // The trimmed name is used for the payload and the final message alike, so a name of blanks only
  // counts as missing.
  const std::string name(trim_white_space(body.name));
  if (name.empty()) co_return write_control_error({400, kNameRequired});

  nlohmann::json payload = {{"name", name}, {"shell", text_or_null(body.shell)}, {"cwd", text_or_null(body.cwd)}};
  auto answer = co_await ask_main_window(context, request, "control:create-tab", std::move(payload));
  if (auto* message = std::get_if<std::string>(&answer)) co_return write_control_error({400, *message});

  auto item = read_tab_sync_item(std::get<nlohmann::json>(answer));
  if (auto* message = std::get_if<std::string>(&item))
    co_return write_control_error({500, "Invalid create-tab response from main window: " + *message});
  // Emitted after the reply was read, so refused or unreadable creations are not counted.
  context.telemetry->emit("control_cli_create_tab", nlohmann::ordered_json::object());

  ControlTabSummary tab = summary_of_item(std::get<ControlTabSyncItem>(item));
  // The reply item is not consulted for these two: a tab just created is reported as active, and
  // the time is this process's clock at the moment of answering.
  tab.is_active = true;
  tab.last_updated_at_ms = hm::control::now_epoch_millis();
  co_return write_control_result(ControlActionResult{std::move(tab), "Created tab '" + name + "'.", {}, {}});
}

// The new state is put together from two sources: the main window's reply gives the tab's identity
// and title, and the summary taken before the request gives what the reply does not carry.
boost::asio::awaitable<HttpAnswer> handle_rename_tab(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto& body = std::get<ControlRenameTabRequest>(request.body);

  // The selector is checked before the name.
  auto resolved = resolve_tab_selector(state.session, request.selector);
  if (auto* message = std::get_if<std::string>(&resolved)) co_return write_control_error({400, *message});
  // Taken before the wait on the main window, and kept by value so that it stays usable after the
  // coroutine resumes.
  const ControlTabSummary before = hm::control::summarize_session_tab(std::get<hm::control::ControlTabState>(resolved));

  const std::string name(trim_white_space(body.name));
  if (name.empty()) co_return write_control_error({400, kNameRequired});

  // A record the main window has not reported yet has an empty tab id; the main window
  // refuses it.
  nlohmann::json payload = {{"tabId", before.tab_id}, {"name", name}};
  auto answer = co_await ask_main_window(context, request, "control:rename-tab", std::move(payload));
  if (auto* message = std::get_if<std::string>(&answer)) co_return write_control_error({400, *message});

  auto item = read_tab_sync_item(std::get<nlohmann::json>(answer));
  if (auto* message = std::get_if<std::string>(&item))
    co_return write_control_error({500, "Invalid rename-tab response from main window: " + *message});
  context.telemetry->emit("control_cli_rename_tab", nlohmann::ordered_json::object());

  ControlTabSummary tab = summary_of_item(std::get<ControlTabSyncItem>(item));
  // summary_of_item leaves these members at their defaults, so without the copies a renamed tab
  // would be reported as inactive and without its stored output or last input. They show the state
  // from before the rename request; the update time alone is new.
  tab.is_active = before.is_active;
  tab.stored_output_chars = before.stored_output_chars;
  tab.output_truncated = before.output_truncated;
  tab.last_input = before.last_input;
  tab.last_updated_at_ms = hm::control::now_epoch_millis();
  co_return write_control_result(ControlActionResult{std::move(tab), "Renamed tab to '" + name + "'.", {}, {}});
}

// Turns the main window's loose JSON into a typed answer, or a 500 naming the first part that is
// wrong. The layout and tabs keys are required, and their presence is tested before either value
// is read, so a reply lacking both is reported for its layout.
std::variant<OpenLayoutAnswer, ControlApiError> check_open_layout_answer(const nlohmann::json& answer) {
  auto fail = [](std::string message) { return ControlApiError{500, std::move(message)}; };
  if (!answer.is_object() || !answer.contains("layout")) return fail("Main window did not return a layout kind.");
  if (!answer.contains("tabs")) return fail("Main window did not return created tabs.");

  OpenLayoutAnswer out;
  // `answer` is const, and the JSON library's const operator[] requires the key to exist; the
  // contains checks here and below guarantee that.
  if (auto message = read_member(layout_mode_type(), answer["layout"], out.layout))
    return fail("Invalid open-layout kind from main window: " + *message);
  // The readers are static so that they are built once, on first use, and shared by later calls.
  static const auto tab_list = sj::array(tab_sync_item_type());
  if (auto message = read_member(tab_list, answer["tabs"], out.tabs))
    return fail("Invalid open-layout tabs from main window: " + *message);
  // The active tab and the visible tabs may be left out, and then `out` keeps its default values.
  // A key that is present must still have the right type, or the whole answer is refused.
  if (answer.contains("activeTabId")) {
    static const auto text_or_none = sj::optional(sj::string());
    if (auto message = read_member(text_or_none, answer["activeTabId"], out.active_tab_id))
      return fail("Invalid open-layout active tab from main window: " + *message);
  }
  if (answer.contains("visibleTabIds")) {
    static const auto texts = sj::array(sj::string());
    if (auto message = read_member(texts, answer["visibleTabIds"], out.visible_tab_ids))
      return fail("Invalid open-layout visible tabs from main window: " + *message);
  }
  return out;
}

// Records come out in the order of the reply. The caller passes the time in, so all tabs of one
// layout carry the same stamp.
std::vector<ControlTabSummary> open_layout_tab_records(const OpenLayoutAnswer& answer, uint64_t now_ms) {
  std::vector<ControlTabSummary> out;
  out.reserve(answer.tabs.size());
  for (const auto& item : answer.tabs) {
    ControlTabSummary tab = summary_of_item(item);
    // With no active id in the reply, every tab is reported as inactive.
    tab.is_active = answer.active_tab_id && *answer.active_tab_id == item.tab_id;
    tab.last_updated_at_ms = now_ms;
    out.push_back(std::move(tab));
  }
  return out;
}

// Two layouts are in play: the requested one goes to the main window and to telemetry, while the
// answer's detail and layout name the one the main window says it opened.
boost::asio::awaitable<HttpAnswer> handle_open_layout(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto& body = std::get<ControlOpenLayoutRequest>(request.body);

  // Entries are counted as given; blank names are the main window's to judge.
  if (body.names.size() < 2) co_return write_control_error({400, "open-layout requires at least two tab names."});

  // The default of 2 is sent to the main window for every layout, not just for a grid.
  const uint64_t columns = body.columns.value_or(2);
  const char* requested_layout = layout_mode_name(body.layout);
  nlohmann::json payload = {{"names", body.names},
                            {"layout", requested_layout},
                            {"columns", columns},
                            {"shell", text_or_null(body.shell)},
                            {"cwd", text_or_null(body.cwd)}};
  auto answer = co_await ask_main_window(context, request, "control:open-layout", std::move(payload));
  // As in the other workspace routes, a string from the bridge is a 400, while a reply that
  // arrived but has the wrong shape gets its 500 from the check below.
  if (auto* message = std::get_if<std::string>(&answer)) co_return write_control_error({400, *message});

  auto checked = check_open_layout_answer(std::get<nlohmann::json>(answer));
  if (auto* error = std::get_if<ControlApiError>(&checked)) co_return write_control_error(*error);
  // A reference into `checked`, which therefore has to stay alive and unmoved until the answer is
  // built.
  const auto& result = std::get<OpenLayoutAnswer>(checked);
  context.telemetry->emit("control_cli_open_layout", {{"layoutMode", requested_layout}});

  nlohmann::ordered_json tabs = nlohmann::ordered_json::array();
  // The clock is read once, before the loop starts, and the temporary vector lives until the loop
  // ends.
  for (const auto& tab : open_layout_tab_records(result, hm::control::now_epoch_millis())) tabs.push_back(tab.to_json());
  nlohmann::ordered_json out;
  out["ok"] = true;
  // Counts the tabs the main window returned, not the names asked for, so the two can differ.
  out["detail"] = "Opened " + std::to_string(result.tabs.size()) + " tabs in a " + layout_mode_name(result.layout) +
                  " layout.";
  out["layout"] = layout_mode_name(result.layout);
  // Decided by the requested layout, not the reported one: a grid request without columns answers
  // 2, and a request for another layout answers null even if it gave a number.
  out["columns"] = body.layout == ControlLayoutMode::grid ? nlohmann::ordered_json(columns) : nlohmann::ordered_json(nullptr);
  out["tabs"] = std::move(tabs);
  // The key is always written, with null standing for no active tab, so clients need not test for
  // its presence.
  out["activeTabId"] = result.active_tab_id ? nlohmann::ordered_json(*result.active_tab_id) : nlohmann::ordered_json(nullptr);
  out["visibleTabIds"] = result.visible_tab_ids;
  co_return json_answer(out);
}

}  // namespace hm::control_api
