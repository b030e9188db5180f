#pragma once
// The routes that change the main window's workspace through the bridge:
//   POST /v1/tabs (create a named tab), POST /v1/tabs/:selector/rename,
//   POST /v1/layout/open (several named tabs side by side, stacked or in a grid).
// Each checks its request, asks the main window, checks the shape of the answer and
// answers with summaries built from it. None of them changes a control record: the new
// terminals' spawns and the main window's tab sync do that.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "control_api/bridge.h"
#include "control_api/routes.h"

namespace hm::control_api {

boost::asio::awaitable<HttpAnswer> handle_create_tab(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_rename_tab(const RouteContext& context, const RouteRequest& request);
boost::asio::awaitable<HttpAnswer> handle_open_layout(const RouteContext& context, const RouteRequest& request);

// The main window's answer to an open-layout request, once its shape was checked.
struct OpenLayoutAnswer {
  ControlLayoutMode layout = ControlLayoutMode::horizontal;
  std::vector<ControlTabSyncItem> tabs;
  std::optional<std::string> active_tab_id;  // absent counts as null
  std::vector<std::string> visible_tab_ids;  // absent counts as empty
};

// The six checks in order (layout present, tabs present, layout kind, tab items, active
// tab, visible tabs); the first failure is the 500 the route answers.
std::variant<OpenLayoutAnswer, ControlApiError> check_open_layout_answer(const nlohmann::json& answer);

// One summary per returned tab, in the returned order: active when its tab id is the
// returned active one, no output, no input, stamped `now_ms`.
std::vector<hm::control::ControlTabSummary> open_layout_tab_records(const OpenLayoutAnswer& answer, uint64_t now_ms);

}  // namespace hm::control_api
