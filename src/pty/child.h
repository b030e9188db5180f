#pragma once
// Opening a PTY pair and starting a program on its slave side as the leader of a new
// session with the PTY as its controlling terminal.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty/fd.h"

namespace hm::pty {

// A spawn step that failed; the message is the text answered to the caller.
struct SpawnError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct PtyPair {
  Fd master;  // close-on-exec, blocking
  Fd slave;   // close-on-exec
};

// A new PTY pair of rows x cols (no pixel size). Throws SpawnError "failed to openpty: ...".
PtyPair open_pty_pair(uint16_t cols, uint16_t rows);

// The environment a shell gets: a snapshot of ours with SHELL set (the inherited value
// when it names an executable file, else the account's login shell, else "/bin/sh"),
// TERM=xterm-256color and COLORTERM=truecolor.
std::vector<std::string> shell_environment();

// Leaves `key` out of every later shell_environment(): a variable this process set for its
// own use (its web views'), not one the user's programs should inherit.
void keep_from_shells(const std::string& key);

// Value of `key` in an environment list.
std::optional<std::string> env_value(const std::vector<std::string>& env, const std::string& key);

// The home folder a shell starts in without a given folder: HOME of `env`, else the
// account's home folder, else "/".
std::string default_working_folder(const std::vector<std::string>& env);

// The path to execute for `program`: an absolute path must name an executable file; a
// relative text is tried in `cwd`, then in each folder of PATH. Throws SpawnError with
// the "Unable to spawn ..." texts.
std::string locate_program(const std::string& program, const std::string& cwd, const std::vector<std::string>& env);

struct ChildSpec {
  std::string path;               // what to execute (from locate_program)
  std::vector<std::string> argv;  // argv[0] first
  std::vector<std::string> env;
  std::string cwd;
  bool cwd_required = false;  // a folder the caller asked for: failing to enter it fails the spawn
};

struct Child {
  pid_t pid = -1;
  Fd pidfd;  // invalid when the system offers none
};

// Raises this process's limit of open descriptors to its hard limit, so that many idle
// control clients, terminals and open files never run it out. Shells started afterwards
// get the limit the process had before (programs that use select() expect it). Returns
// the new limit. Call it once, early, before threads start.
unsigned long raise_open_file_limit();

// Starts `spec` on the slave side of the PTY. In the child: every signal
// disposition back to default and an empty signal mask, a new session with the slave as
// controlling terminal and as descriptors 0-2, every other descriptor closed, the
// descriptor limit the process started with, the working folder entered. Throws SpawnError when the program could not be started (the
// child is then reaped).
Child start_child(const ChildSpec& spec, int slave_fd);

}  // namespace hm::pty
