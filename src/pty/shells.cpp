/*
 * Finds the shells of this machine and describes them as JSON. Detection takes the candidates in
 * order, resolves each to a path by a stat or by running `which` in a child process, and drops
 * repeats. The result is kept in a ShellInfoCache behind its mutex, so the child processes run in
 * one detection and later calls get a copy. The warm-up does that work early on a detached thread;
 * a caller that arrives meanwhile waits on the mutex.
 */
#include "pty/shells.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/app_handle.h"
#include "pty/native_thread.h"
#include "text/utf8.h"
#include "text/white_space.h"

extern char** environ;

namespace hm::pty {

namespace {

using hm::text::is_valid_utf8;

// A user without an entry gives return value 0 and a null result, so both are tested. pw_shell
// points into buf, hence the copy into a string before buf is gone.
std::optional<std::string> account_login_shell() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result) return std::nullopt;
  if (!result->pw_shell || !*result->pw_shell) return std::nullopt;
  return std::string(result->pw_shell);
}

// Runs `which text`; its standard output when it ends with status 0.
std::optional<std::string> run_which(const std::string& text) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The child keeps only descriptors 0 to 2; the dup2 above leaves its descriptor 1 open across
  // exec although the pipe itself is close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // Ignored signals and the blocked mask would otherwise pass through exec into `which`.
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string arg0 = "which";
  char* argv[] = {arg0.data(), const_cast<char*>(text.c_str()), nullptr};
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, "which", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // Our copy of the write end must go before the read loop: while it is open, read would never
  // report the end of the output.
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return std::nullopt;
  }

  // The pipe is drained before waitpid, since a child blocked on a full pipe would never exit.
  std::string output;
  char buf[4096];
  for (;;) {
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n > 0) {
      output.append(buf, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(out[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return output;
}

}  // namespace

std::string default_shell() {
  if (const char* v = std::getenv("SHELL")) {
    std::string s = v;
    if (is_valid_utf8(s)) return s;
  }
  if (auto login = account_login_shell()) return *login;
  return "/bin/sh";
}

std::optional<std::string> resolve_shell_command(const std::string& text) {
  if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos) {
    struct stat st;
    if (::stat(text.c_str(), &st) == 0) return text;
  }
  auto output = run_which(text);
  if (!output) return std::nullopt;
  std::string path(hm::text::trim_white_space(hm::text::utf8_lossy(*output)));
  if (path.empty()) return std::nullopt;
  return path;
}

void add_shell_candidate(std::vector<ShellOption>& list, std::unordered_set<std::string>& seen,
                         std::string_view label, const std::string& command) {
  auto resolved = resolve_shell_command(command);
  if (!resolved) return;
  std::string path = hm::text::utf8_lossy(*resolved);
  // Only the key is trimmed and lower-cased; the listed path keeps its form. With SHELL=/bin/zsh
  // the later "zsh" entry has the same key and is dropped, so the first label, "Login Shell",
  // stays.
  std::string key(hm::text::trim_white_space(path));
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (!seen.insert(key).second) return;
  list.push_back({std::string(label), std::move(path)});
}

std::vector<std::pair<std::string, std::string>> shell_candidates() {
  std::vector<std::pair<std::string, std::string>> out;
  if (const char* v = std::getenv("SHELL")) {
    std::string s = v;
    if (is_valid_utf8(s)) out.emplace_back("Login Shell", s);
  }
  out.emplace_back("zsh", "/bin/zsh");
  out.emplace_back("bash", "/bin/bash");
  out.emplace_back("fish", "/usr/bin/fish");
  out.emplace_back("fish", "/usr/local/bin/fish");
  out.emplace_back("PowerShell", "pwsh");
  out.emplace_back("Nushell", "nu");
  return out;
}

nlohmann::ordered_json ShellInfo::to_json() const {
  nlohmann::ordered_json shells = nlohmann::ordered_json::array();
  for (const auto& s : available_shells) {
    nlohmann::ordered_json o;
    o["label"] = s.label;
    o["command"] = s.command;
    shells.push_back(std::move(o));
  }
  nlohmann::ordered_json j;
  j["defaultShell"] = default_shell;
  j["availableShells"] = std::move(shells);
  j["wslAvailable"] = wsl_available;
  j["platform"] = platform;
  return j;
}

ShellInfo get_or_detect_shell_info(ShellInfoCache& cache) {
  // Held through the whole detection, so concurrent first calls run it once. If detection throws,
  // info stays empty and the next call tries again.
  std::lock_guard lock(cache.mutex);
  if (cache.info) return *cache.info;
  ShellInfo info;
  info.default_shell = default_shell();
  std::unordered_set<std::string> seen;
  for (const auto& [label, command] : shell_candidates()) add_shell_candidate(info.available_shells, seen, label, command);
  info.platform = "macos";
  info.wsl_available = false;
  cache.info = info;
  return info;
}

// Exceptions end here; the warm-up is only a head start, and a later get_or_detect_shell_info
// detects again if the cache stayed empty.
void warm_shell_info_cache(std::shared_ptr<ShellInfoCache> cache) {
  if (!cache) return;
  try {
    (void)get_or_detect_shell_info(*cache);
  } catch (...) {
  }
}

void start_shell_warmup(hm::host::AppHandle& app) {
  auto cache = app.state().try_get<ShellInfoCache>();
  if (!cache) return;
  // The lambda holds its own reference, which keeps the cache alive for as long as the detached
  // thread uses it.
  spawn_detached_thread([cache] { warm_shell_info_cache(cache); });
}

}  // namespace hm::pty
