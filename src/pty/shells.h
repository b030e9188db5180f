#pragma once
// Which program a shell text runs, the default shell, and the shells this machine offers
// (detected once per run and cached).

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace hm::host {
class AppHandle;
}

namespace hm::pty {

// SHELL when it is set and valid UTF-8 (an empty value included); else the account's
// login shell from the user database; else "/bin/sh".

std::string default_shell();

// The executable a shell text names, or none. A text with a slash or a backslash whose
// file status can be read (following links) is returned unchanged; anything else is
// handed to the system's `which` (found through our PATH) and its trimmed output taken
// when it succeeds and prints something. The caller decides whether to trim the text.
std::optional<std::string> resolve_shell_command(const std::string& text);

struct ShellOption {
  std::string label;
  std::string command;
  bool operator==(const ShellOption&) const = default;
};

struct ShellInfo {
  std::string default_shell;
  std::vector<ShellOption> available_shells;
  bool wsl_available = false;
  std::string platform = "macos";

  // Compact, keys in the order defaultShell, availableShells (each label, command),
  // wslAvailable, platform.
  nlohmann::ordered_json to_json() const;
  std::string to_compact_json() const { return to_json().dump(); }
};

// Resolves `command` and appends {label, path} unless its key (the path trimmed, A-Z
// lower-cased) was seen before.
void add_shell_candidate(std::vector<ShellOption>& list, std::unordered_set<std::string>& seen,
                         std::string_view label, const std::string& command);

// The candidates in the order they are tried: "Login Shell" (SHELL, when it is set and
// valid text), zsh, bash, the two fish paths, PowerShell, Nushell.
std::vector<std::pair<std::string, std::string>> shell_candidates();

// One optional ShellInfo under a mutex; filled once, never refreshed.
class ShellInfoCache {
 public:
  std::mutex mutex;
  std::optional<ShellInfo> info;
};

// The cached information, detected under the cache lock on the first call.
ShellInfo get_or_detect_shell_info(ShellInfoCache& cache);

// Body of the warm-up thread: fills the cache, drops the result.
void warm_shell_info_cache(std::shared_ptr<ShellInfoCache> cache);

// Setup step: starts the warm-up thread for the cache registered in `app`'s state.
void start_shell_warmup(hm::host::AppHandle& app);

}  // namespace hm::pty
