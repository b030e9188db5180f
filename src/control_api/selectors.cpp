/*
 * Turns the text that names a tab into a copy of its record or an error message.
 * resolve_tab_selector tries the readings in a fixed order (active, PTY id, exact tab id, title)
 * and the first that fits wins. The whole search runs inside one with_tabs call, which the
 * iterators handed to next_title_match rely on.
 */
#include "control_api/selectors.h"

namespace hm::control_api {

namespace {

// Folds A to Z only; the bytes of non-ASCII UTF-8 letters pass unchanged, so É and é stay
// different.
unsigned char ascii_lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(static_cast<unsigned char>(a[i])) != ascii_lower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::string not_found(std::string_view selector) {
  return "Tab '" + std::string(selector) + "' was not found. Try the tabs command to see available selectors.";
}

}  // namespace

std::optional<uint32_t> selector_pty_id(std::string_view selector) {
  std::string_view digits = selector;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so value is at most 4294967295 before the next multiplication and
    // cannot overflow 64 bits, however long the input.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

hm::control::ControlSession::TabMap::const_iterator next_title_match(
    const hm::control::ControlSession::TabMap& tabs, hm::control::ControlSession::TabMap::const_iterator it,
    std::string_view selector) {
  for (; it != tabs.end(); ++it)
    if (equals_ignoring_ascii_case(it->second.title, selector)) return it;
  return it;
}

std::variant<hm::control::ControlTabState, std::string> resolve_tab_selector(hm::control::ControlSession& session,
                                                                            std::string_view selector) {
  using Result = std::variant<hm::control::ControlTabState, std::string>;
  // An empty selector would otherwise match any record whose tab id is still empty.
  if (selector.empty()) return not_found(selector);
  return session.with_tabs([&](const hm::control::ControlSession::TabMap& tabs) -> Result {
    // The word is reserved: with no active tab the search ends here, even if some tab has that
    // title.
    if (equals_ignoring_ascii_case(selector, "active")) {
      for (const auto& [id, tab] : tabs)
        if (tab.is_active) return tab;
      return std::string(kNoActiveTab);
    }
    // A number that is no known PTY id falls through, so a tab titled 42 can still be found by its
    // title.
    if (auto id = selector_pty_id(selector)) {
      auto found = tabs.find(*id);
      if (found != tabs.end()) return found->second;
    }
    for (const auto& [id, tab] : tabs)
      if (tab.tab_id == selector) return tab;
    auto first = next_title_match(tabs, tabs.begin(), selector);
    if (first == tabs.end()) return not_found(selector);
    // Searching on from the record after the first match detects duplicates: Build and build both
    // match BUILD, so neither is picked.
    auto second = next_title_match(tabs, std::next(first), selector);
    if (second != tabs.end())
      return "Tab title '" + std::string(selector) +
             "' is ambiguous. Rename tabs to unique names or target the PTY id instead.";
    return first->second;
  });
}

}  // namespace hm::control_api
