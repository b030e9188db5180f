/*
 * Keeps a record for each terminal in a map under one mutex and hands out copies. Writers find or
 * create the record by PTY id, change it and stamp the time. Readers build a summary or copy text
 * under the lock, so the results stay usable after it is released; reading an unknown id gives
 * nullopt and creates nothing. Both listing comparisons share one ordering, which the snapshot
 * applies once the lock is let go.
 */
#include "control_state/tab_records.h"

#include "text/white_space.h"

#include <algorithm>
#include <chrono>

namespace hm::control {

uint64_t now_epoch_millis() {
  using namespace std::chrono;
  auto since = system_clock::now().time_since_epoch();
  if (since.count() < 0) return 0;
  auto secs = duration_cast<seconds>(since);
  // The part below a whole second is added separately: 1.2349 s gives 1 * 1000 + 234 = 1234, and
  // the rest is cut off.
  auto nanos = duration_cast<nanoseconds>(since - secs);
  return static_cast<uint64_t>(secs.count()) * 1000 + static_cast<uint64_t>(nanos.count()) / 1'000'000;
}

ControlTabState::ControlTabState(uint32_t id) : title("PTY " + std::to_string(id)), pty_id(id) {}

ControlTabState new_session_tab(uint32_t pty_id, std::string_view shell) {
  ControlTabState tab(pty_id);
  tab.shell = std::string(shell);
  tab.last_updated_at_ms = now_epoch_millis();
  return tab;
}

nlohmann::ordered_json ControlTabSummary::to_json() const {
  nlohmann::ordered_json j;
  // ordered_json keeps the insertion order, so moving one of these lines changes the text that is
  // produced.
  j["tabId"] = tab_id;
  j["ptyId"] = pty_id;
  j["title"] = title;
  j["shell"] = shell;
  j["isActive"] = is_active;
  j["storedOutputChars"] = stored_output_chars;
  j["outputTruncated"] = output_truncated;
  j["lastInput"] = last_input;
  j["lastUpdatedAtMs"] = last_updated_at_ms;
  return j;
}

ControlTabSummary summarize_session_tab(const ControlTabState& tab) {
  ControlTabSummary s;
  s.tab_id = tab.tab_id;
  s.pty_id = tab.pty_id;
  s.title = tab.title;
  s.shell = tab.shell;
  s.is_active = tab.is_active;
  s.stored_output_chars = tab.output.chars();
  s.output_truncated = tab.output_truncated;
  s.last_input = tab.last_input;
  s.last_updated_at_ms = tab.last_updated_at_ms;
  return s;
}

namespace {

inline unsigned char ascii_lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// <0, 0, >0 like memcmp, after lower-casing A-Z only; a prefix sorts first.
int compare_titles(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 128 up, as in UTF-8 text, sort after ASCII whether or
    // not char is signed.
    unsigned char x = ascii_lower(static_cast<unsigned char>(a[i]));
    unsigned char y = ascii_lower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // No byte differed within the shorter length: "Build" against "build-2" gives -1 because 5 < 7.
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool listing_before(bool a_active, std::string_view a_title, uint32_t a_id, bool b_active,
                    std::string_view b_title, uint32_t b_id) {
  if (a_active != b_active) return a_active;
  int c = compare_titles(a_title, b_title);
  if (c != 0) return c < 0;
  // The id settles equal titles, so such tabs do not change places with the map's iteration order.
  return a_id < b_id;
}

}  // namespace

bool compare_tabs_for_listing(const ControlTabState& a, const ControlTabState& b) {
  return listing_before(a.is_active, a.title, a.pty_id, b.is_active, b.title, b.pty_id);
}

bool compare_summaries_for_listing(const ControlTabSummary& a, const ControlTabSummary& b) {
  return listing_before(a.is_active, a.title, a.pty_id, b.is_active, b.title, b.pty_id);
}

ControlTabState& ControlSession::find_or_insert(uint32_t pty_id) {
  auto it = tabs_.find(pty_id);
  // Input or output for an id without a record starts one with an empty shell, which a later
  // register_spawned_tab can fill in.
  if (it == tabs_.end()) it = tabs_.emplace(pty_id, new_session_tab(pty_id, "")).first;
  return it->second;
}

void ControlSession::register_spawned_tab(uint32_t pty_id, std::string_view shell) {
  std::lock_guard lock(mutex_);
  auto it = tabs_.find(pty_id);
  if (it == tabs_.end()) it = tabs_.emplace(pty_id, new_session_tab(pty_id, shell)).first;
  ControlTabState& tab = it->second;
  // A record that input or output created earlier keeps its contents and gets its shell here; a
  // blank shell leaves the existing one alone.
  if (!hm::text::is_blank(shell)) tab.shell = std::string(shell);
  tab.last_updated_at_ms = now_epoch_millis();
}

void ControlSession::record_tab_input(uint32_t pty_id, std::string_view text) {
  std::lock_guard lock(mutex_);
  ControlTabState& tab = find_or_insert(pty_id);
  tab.last_input.assign(text);
  tab.last_updated_at_ms = now_epoch_millis();
}

void ControlSession::append_tab_output(uint32_t pty_id, std::string_view chunk) {
  std::lock_guard lock(mutex_);
  ControlTabState& tab = find_or_insert(pty_id);
  // The flag is set here and not cleared, so a later append that cuts nothing does not hide that
  // earlier output is gone.
  if (tab.output.append(chunk)) tab.output_truncated = true;
  tab.last_updated_at_ms = now_epoch_millis();
}

void ControlSession::remove_session_tab(uint32_t pty_id) {
  std::lock_guard lock(mutex_);
  tabs_.erase(pty_id);
}

std::vector<ControlTabSummary> ControlSession::snapshot_session_tabs() const {
  std::vector<ControlTabSummary> out;
  {
    std::lock_guard lock(mutex_);
    out.reserve(tabs_.size());
    for (const auto& [id, tab] : tabs_) out.push_back(summarize_session_tab(tab));
  }
  // Sorting the copies outside the lock keeps the terminals' writers from waiting for it.
  std::sort(out.begin(), out.end(), compare_summaries_for_listing);
  return out;
}

std::optional<ControlTabSummary> ControlSession::summary(uint32_t pty_id) const {
  std::lock_guard lock(mutex_);
  auto it = tabs_.find(pty_id);
  if (it == tabs_.end()) return std::nullopt;
  return summarize_session_tab(it->second);
}

std::optional<std::string> ControlSession::output(uint32_t pty_id) const {
  std::lock_guard lock(mutex_);
  auto it = tabs_.find(pty_id);
  if (it == tabs_.end()) return std::nullopt;
  // A record without output gives an empty string, which a caller can tell from the nullopt of an
  // unknown id.
  return it->second.output.text();
}

std::optional<std::string> ControlSession::output_tail(uint32_t pty_id, std::size_t max_chars) const {
  std::lock_guard lock(mutex_);
  auto it = tabs_.find(pty_id);
  if (it == tabs_.end()) return std::nullopt;
  return it->second.output.last_chars(max_chars);
}

std::size_t ControlSession::size() const {
  std::lock_guard lock(mutex_);
  return tabs_.size();
}

}  // namespace hm::control
