/*
 * Opens pseudo-terminal pairs and starts programs on them, each in a new session with the terminal
 * as its controlling one. shell_environment, default_working_folder and locate_program work out
 * the environment, folder and program path without starting anything. start_child prepares all the
 * data, runs child_main in a clone that shares this process's memory, and reads from that memory
 * why it failed. Keys given to keep_from_shells are left out of environments built afterwards, and
 * raise_open_file_limit records the earlier limit for children to get back.
 */
#include "pty/child.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include "pty/errno_text.h"

extern char** environ;

namespace hm::pty {

namespace {

// Moves `fd` above the standard descriptors (keeps close-on-exec).
int above_stdio(int fd) {
  // child_main copies the slave onto 0, 1 and 2. Were the slave itself 1, dup2(1, 1) would do
  // nothing, its close-on-exec flag would stay set and the program would start without standard
  // output.
  if (fd > 2) return fd;
  int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (moved >= 0) ::close(fd);
  return moved;
}

// The strings of the returned record point into `buf`, so the caller must keep the buffer alive
// and unchanged while using them.
std::optional<passwd> account(std::vector<char>& buf) {
  buf.resize(16384);
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result) return std::nullopt;
  return pw;
}

// 0 when `path` is an executable regular file, else the errno that says why not.
int executable_file_error(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EACCES;
  if (::access(path.c_str(), X_OK) != 0) return errno;
  return 0;
}

std::string join_path(const std::string& dir, const std::string& name) {
  std::string out;
  out.reserve(dir.size() + 1 + name.size());
  out.append(dir).append(1, '/').append(name);
  return out;
}

std::string env_key(const std::string& entry) {
  auto eq = entry.find('=');
  return eq == std::string::npos ? entry : entry.substr(0, eq);
}

}  // namespace

PtyPair open_pty_pair(uint16_t cols, uint16_t rows) {
  auto fail = [](int err) { throw SpawnError("failed to openpty: " + errno_text(err)); };
  Fd master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master.valid()) fail(errno);
  if (grantpt(master.get()) != 0) fail(errno);
  if (unlockpt(master.get()) != 0) fail(errno);
  char name[PATH_MAX];
  if (int rc = ptsname_r(master.get(), name, sizeof name); rc != 0) fail(rc);
  // O_NOCTTY keeps this process from taking the terminal as its own controlling terminal; the
  // child claims it later.
  Fd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!slave.valid()) fail(errno);
  // above_stdio closes the old descriptor itself after moving it, so the owner lets go first;
  // otherwise the same number would be closed twice.
  int m = above_stdio(master.release());
  if (m < 0) fail(errno);
  master.reset(m);
  int s = above_stdio(slave.release());
  if (s < 0) fail(errno);
  slave.reset(s);

  winsize ws{};
  ws.ws_row = rows;
  ws.ws_col = cols;
  // The size is set before any program runs on the terminal, so its first query already gets the
  // right one.
  if (ioctl(master.get(), TIOCSWINSZ, &ws) != 0) fail(errno);
  // Input is UTF-8: canonical-mode erase removes whole characters.
  termios t;
  if (tcgetattr(slave.get(), &t) == 0) {
    t.c_iflag |= IUTF8;
    tcsetattr(slave.get(), TCSANOW, &t);
  }
  return {std::move(master), std::move(slave)};
}

// The first match wins. The "=" must follow the key directly, so "HOME" does not match "HOMEX=1",
// while "HOME=" gives an empty string, not nullopt.
std::optional<std::string> env_value(const std::vector<std::string>& env, const std::string& key) {
  for (const auto& e : env)
    if (e.size() > key.size() && e.compare(0, key.size(), key) == 0 && e[key.size()] == '=')
      return e.substr(key.size() + 1);
  return std::nullopt;
}

namespace {
std::mutex kept_mutex;
std::vector<std::string> kept_keys;
}  // namespace

void keep_from_shells(const std::string& key) {
  std::lock_guard lock(kept_mutex);
  kept_keys.push_back(key);
}

std::vector<std::string> shell_environment() {
  std::vector<std::string> kept;
  {
    std::lock_guard lock(kept_mutex);
    // Copied so that the lock is not held while the environment is walked.
    kept = kept_keys;
  }
  std::vector<std::string> env;
  std::optional<std::string> inherited_shell;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    std::string key = env_key(entry);
    if (key == "SHELL") {
      // Skips the "=" when there is one: "SHELL=/bin/zsh" gives "/bin/zsh", and a bare "SHELL"
      // gives "".
      inherited_shell = entry.substr(key.size() + (entry.size() > key.size() ? 1 : 0));
      continue;
    }
    // Left out because fixed values are appended below; keeping them would put the same key in the
    // list twice.
    if (key == "TERM" || key == "COLORTERM") continue;
    if (std::find(kept.begin(), kept.end(), key) != kept.end()) continue;
    env.push_back(std::move(entry));
  }
  std::string shell;
  // An inherited SHELL that is not an executable file gives way to the account's shell, then to
  // /bin/sh.
  if (inherited_shell && !inherited_shell->empty() && executable_file_error(*inherited_shell) == 0) {
    shell = *inherited_shell;
  } else {
    std::vector<char> buf;
    auto pw = account(buf);
    shell = (pw && pw->pw_shell && *pw->pw_shell) ? pw->pw_shell : "/bin/sh";
  }
  env.push_back("SHELL=" + shell);
  env.push_back("TERM=xterm-256color");
  env.push_back("COLORTERM=truecolor");
  return env;
}

std::string default_working_folder(const std::vector<std::string>& env) {
  if (auto home = env_value(env, "HOME"); home && !home->empty()) return *home;
  std::vector<char> buf;
  auto pw = account(buf);
  if (pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "/";
}

// An absolute path is checked as it stands. Any other name is tried in `cwd` first, then in the
// PATH folders in order, and the first executable regular file wins.
std::string locate_program(const std::string& program, const std::string& cwd, const std::vector<std::string>& env) {
  if (!program.empty() && program.front() == '/') {
    if (int err = executable_file_error(program); err != 0)
      throw SpawnError("Unable to spawn " + program +
                       " because it doesn't exist on the filesystem or is not executable (" + errno_text(err) + ")");
    return program;
  }
  std::vector<std::string> tries;
  tries.push_back(join_path(cwd, program));
  if (auto path = env_value(env, "PATH")) {
    std::size_t start = 0;
    // "<=" lets a trailing colon count: in "/usr/bin:" the second round starts at 9, the length,
    // and yields a last, empty entry.
    while (start <= path->size()) {
      std::size_t end = path->find(':', start);
      if (end == std::string::npos) end = path->size();
      // An empty entry means the current folder.
      tries.push_back(join_path(end > start ? path->substr(start, end - start) : std::string(1, '.'), program));
      start = end + 1;
    }
  }
  for (const auto& candidate : tries)
    if (executable_file_error(candidate) == 0) return candidate;
  throw SpawnError("Unable to spawn " + program + " because it doesn't exist on the filesystem and was not found in PATH");
}

namespace {

// The descriptor limit shells get: the process's own until raise_open_file_limit.
struct InheritedLimit {
  bool set = false;
  struct rlimit limit {};
};
// No lock guards this, so raise_open_file_limit must not run at the same time as start_child.
InheritedLimit g_inherited_limit;

// The step that failed; start_child picks its error message by it.
enum class Stage : int { none = 0, setsid, controlling_terminal, working_folder, exec };

struct ChildFailure {
  Stage stage = Stage::none;
  int err = 0;
};

// What the child needs, prepared before it starts: it shares our memory until it
// executes the program (or fails), so it only makes system calls.
struct ChildArgs {
  const char* path;
  char* const* argv;
  char* const* envp;
  const char* cwd;
  bool cwd_required;
  int slave_fd;
  long open_max;
  const InheritedLimit* limit;
  ChildFailure failure;  // written by the child when it fails
};

// The fallback loop serves kernels without close_range. The child has its own descriptor table, so
// closing here leaves the parent's descriptors open.
void close_from(unsigned first, long open_max) {
  if (syscall(SYS_close_range, first, ~0U, 0) == 0) return;
  for (long fd = first; fd < open_max; ++fd) ::close(static_cast<int>(fd));
}

// Call directly after the failing call, while errno still holds its error. _exit skips exit
// handlers and stream flushing, which would otherwise act on the memory shared with the parent.
[[noreturn]] void child_fail(ChildArgs* a, Stage stage) {
  a->failure.stage = stage;
  a->failure.err = errno;
  _exit(127);
}

// The kernel's own layout of a signal action (x86-64, aarch64): what rt_sigaction takes.
struct KernelSigaction {
  void (*handler)(int);
  unsigned long flags;
  void (*restorer)();
  unsigned long mask;
};

int child_main(void* arg) {
  auto* a = static_cast<ChildArgs*>(arg);
  // Straight to the kernel: the C library refuses the two real-time signals it keeps for
  // itself, and an ignore of those inherited from whoever started us would reach the shell.
  KernelSigaction dfl{};  // SIG_DFL, no flags, empty mask
  // SIGKILL and SIGSTOP cannot be changed; the kernel refuses them and the result is ignored.
  // Signals are still blocked here and are let through only after this loop.
  for (int s = 1; s < _NSIG; ++s) syscall(SYS_rt_sigaction, s, &dfl, nullptr, sizeof(dfl.mask));
  unsigned long no_signals = 0;
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &no_signals, nullptr, sizeof(no_signals));
  // Must come before TIOCSCTTY, since only a session leader can take a controlling terminal.
  if (setsid() < 0) child_fail(a, Stage::setsid);
  if (ioctl(a->slave_fd, TIOCSCTTY, 0) != 0) child_fail(a, Stage::controlling_terminal);
  // The copies made by dup2 do not carry close-on-exec, so they survive execve; the original slave
  // descriptor is closed just below.
  dup2(a->slave_fd, 0);
  dup2(a->slave_fd, 1);
  dup2(a->slave_fd, 2);
  close_from(3, a->open_max);
  if (a->limit->set) syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, &a->limit->limit, nullptr);
  if (chdir(a->cwd) != 0) {
    // An optional working folder that cannot be entered is replaced by "/".
    if (a->cwd_required || chdir("/") != 0) child_fail(a, Stage::working_folder);
  }
  execve(a->path, a->argv, a->envp);
  child_fail(a, Stage::exec);
}

}  // namespace

// Returns the soft limit now in force, or 0 when it cannot be read. With soft 1024 and hard 4096
// it sets and returns 4096, and children are given 1024 again.
unsigned long raise_open_file_limit() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur >= limit.rlim_max) return limit.rlim_cur;
  struct rlimit raised = limit;
  raised.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &raised) != 0) return limit.rlim_cur;
  // Only the first raise is recorded, so a later call cannot overwrite the limit the process
  // started with.
  if (!g_inherited_limit.set) {
    g_inherited_limit.limit = limit;
    g_inherited_limit.set = true;
  }
  return raised.rlim_cur;
}

Child start_child(const ChildSpec& spec, int slave_fd) {
  // The pointer arrays are built before the clone, because the child must not allocate on the
  // shared heap. They point into `spec`, which outlives the child's use of them.
  std::vector<char*> argv;
  for (const auto& a : spec.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : spec.env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  long open_max = sysconf(_SC_OPEN_MAX);
  // Bounds the fallback loop in close_from; an unlimited or very large limit counts as 65536.
  if (open_max <= 0 || open_max > 65536) open_max = 65536;

  sigset_t all, saved;
  sigfillset(&all);

  ChildArgs args{spec.path.c_str(), argv.data(), envp.data(), spec.cwd.c_str(), spec.cwd_required,
                 slave_fd,          open_max,    &g_inherited_limit, {}};

  // The child shares our address space until it executes the program, and we wait for
  // that moment (a fork of a large process would copy its page tables on the main
  // thread). Its own small stack:
  constexpr std::size_t kStack = 256 * 1024;
  void* stack = mmap(nullptr, kStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) throw SpawnError("failed to start the shell: " + errno_text(errno));

  // No handler of ours may run in the child before its dispositions are reset.
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  // The stack grows downwards, so its top is passed. CLONE_VFORK suspends this thread until the
  // child executes the program or exits, which is why `args` can live on this stack and the
  // child's stack can be unmapped right after. SIGCHLD makes the child one that waitpid can
  // collect.
  pid_t pid = clone(child_main, static_cast<char*>(stack) + kStack, CLONE_VM | CLONE_VFORK | SIGCHLD, &args);
  // Saved at once, as the two calls below may change errno.
  int clone_err = errno;
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  munmap(stack, kStack);
  if (pid < 0) throw SpawnError("failed to start the shell: " + errno_text(clone_err));

  if (args.failure.stage != Stage::none) {
    int status;
    // The child has already exited with 127; collecting it here leaves no zombie behind the
    // exception.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const ChildFailure& failure = args.failure;
    switch (failure.stage) {
      case Stage::working_folder:
        if (spec.cwd_required) throw SpawnError("Working folder '" + spec.cwd + "' is not an existing absolute folder.");
        throw SpawnError("failed to enter the working folder " + spec.cwd + ": " + errno_text(failure.err));
      case Stage::exec:
        throw SpawnError("Unable to spawn " + spec.path +
                         " because it doesn't exist on the filesystem or is not executable (" +
                         errno_text(failure.err) + ")");
      default:
        throw SpawnError("failed to start the shell: " + errno_text(failure.err));
    }
  }

  Child child;
  child.pid = pid;
  // Where the kernel offers no pidfd, the child is still returned, with its pid and an invalid
  // pidfd.
  child.pidfd.reset(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
  if (child.pidfd.valid()) {
    int fd = above_stdio(child.pidfd.release());
    child.pidfd.reset(fd);
    fcntl(child.pidfd.get(), F_SETFD, FD_CLOEXEC);
  }
  return child;
}

}  // namespace hm::pty
