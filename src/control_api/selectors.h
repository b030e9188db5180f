#pragma once
// How a route names a tab: the word active, a PTY id, the UI's tab id or a title.

#include <string>
#include <string_view>
#include <variant>

#include "control_state/tab_records.h"

namespace hm::control_api {

inline constexpr const char* kNoActiveTab = "No active tab is available yet.";

// A copy of the record the selector names, or the message the route answers with 400.
// Holds the session lock for the whole resolution. An empty selector names no tab.
std::variant<hm::control::ControlTabState, std::string> resolve_tab_selector(hm::control::ControlSession& session,
                                                                            std::string_view selector);

// The title search: from `it`, the next record whose title equals `selector` ignoring
// ASCII case (same byte length), or end. Call with the map locked.
hm::control::ControlSession::TabMap::const_iterator next_title_match(
    const hm::control::ControlSession::TabMap& tabs, hm::control::ControlSession::TabMap::const_iterator it,
    std::string_view selector);

// The selector as a PTY id: digits with an optional leading '+', at most 4294967295.
std::optional<uint32_t> selector_pty_id(std::string_view selector);

}  // namespace hm::control_api
