#pragma once
// One control record per terminal (keyed by PTY id): what the control API knows of a tab.
// The terminals feed the records; the main window's tab sync adds tab ids, titles and the
// active flag; the control routes read them.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "control_state/tail_text.h"

namespace hm::control {

// Characters of terminal output a record keeps.
inline constexpr std::size_t kStoredOutputChars = 200'000;

// Milliseconds since the Unix epoch by the wall clock; 0 before the epoch.
uint64_t now_epoch_millis();

struct ControlTabState {
  explicit ControlTabState(uint32_t id);

  std::string tab_id;  // the UI's tab id; empty until the main window reports it
  std::string title;   // "PTY {id}" by default
  std::string shell;   // the shell text of the spawn, or what the main window reports
  TailText output{kStoredOutputChars};
  std::string last_input;  // the most recent write, whole
  uint64_t last_updated_at_ms = 0;
  uint32_t pty_id = 0;
  bool is_active = false;
  bool output_truncated = false;  // sticky once output was cut
};

// A fresh record: empty tab id, title "PTY {id}", the given shell, updated now.
ControlTabState new_session_tab(uint32_t pty_id, std::string_view shell);

// What the control API shows of a record (never the output itself).
struct ControlTabSummary {
  std::string tab_id;
  uint32_t pty_id = 0;
  std::string title;
  std::string shell;
  bool is_active = false;
  std::size_t stored_output_chars = 0;
  bool output_truncated = false;
  std::string last_input;
  uint64_t last_updated_at_ms = 0;

  // {"tabId","ptyId","title","shell","isActive","storedOutputChars","outputTruncated",
  //  "lastInput","lastUpdatedAtMs"} in that order.
  nlohmann::ordered_json to_json() const;
  std::string to_compact_json() const { return to_json().dump(); }
};

ControlTabSummary summarize_session_tab(const ControlTabState& tab);

// Listing order: the active tab first, then titles compared byte by byte after ASCII
// lower-casing (a prefix first), then the smaller PTY id. True when a comes before b.
bool compare_tabs_for_listing(const ControlTabState& a, const ControlTabState& b);
bool compare_summaries_for_listing(const ControlTabSummary& a, const ControlTabSummary& b);

// The map of records under one mutex. Every operation holds the lock for its whole
// duration and never performs I/O or waits while holding it.
class ControlSession {
 public:
  using TabMap = std::unordered_map<uint32_t, ControlTabState>;

  // At a spawn, before the shell starts: finds or creates the record; a shell text that
  // is not blank replaces the record's shell (stored untrimmed); refreshes the time.
  void register_spawned_tab(uint32_t pty_id, std::string_view shell);
  // After a successful write: the text becomes the record's last input.
  void record_tab_input(uint32_t pty_id, std::string_view text);
  // Every decoded chunk of output, before it is shown: kept to the last 200,000 characters.
  void append_tab_output(uint32_t pty_id, std::string_view chunk);
  // Removes the record if there is one.
  void remove_session_tab(uint32_t pty_id);

  // All summaries under one hold of the lock, in listing order.
  std::vector<ControlTabSummary> snapshot_session_tabs() const;
  std::optional<ControlTabSummary> summary(uint32_t pty_id) const;
  // The whole stored output, or its last `max_chars` characters.
  std::optional<std::string> output(uint32_t pty_id) const;
  std::optional<std::string> output_tail(uint32_t pty_id, std::size_t max_chars) const;
  std::size_t size() const;

  // Runs `fn(TabMap&)` under the session lock (selectors, the tab sync). `fn` must not
  // block, wait or take another lock.
  template <typename Fn>
  decltype(auto) with_tabs(Fn&& fn) {
    std::lock_guard lock(mutex_);
    return std::forward<Fn>(fn)(tabs_);
  }
  template <typename Fn>
  decltype(auto) with_tabs(Fn&& fn) const {
    std::lock_guard lock(mutex_);
    return std::forward<Fn>(fn)(static_cast<const TabMap&>(tabs_));
  }

 private:
  ControlTabState& find_or_insert(uint32_t pty_id);  // caller holds the lock

  mutable std::mutex mutex_;
  TabMap tabs_;
};

}  // namespace hm::control
