#include "pty/pty_manager.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <future>
#include <vector>

#include "pty/child.h"
#include "pty/fd.h"
#include "pty/native_thread.h"
#include "pty/shells.h"
#include "text/utf8.h"
#include "text/white_space.h"

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace hm::pty {

using hm::text::Utf8StreamDecoder;

namespace {

std::string errno_text(int err) { return std::strerror(err); }


int send_to_pidfd(int pidfd, int sig) { return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0)); }

struct WriteJob {
  std::string bytes;
  std::size_t written = 0;
  WriteDone done;
};

void answer(WriteJob& job, std::optional<std::string> error) {
  if (job.done) {
    auto done = std::move(job.done);
    done(std::move(error));
  }
}

}  // namespace

// One terminal: the PTY master, the queue of writes, the shell's process, and the flags
// through which the main thread talks to the terminal's thread.
class PtyInstance {
 public:
  PtyInstance(uint32_t id, Fd master, Fd wake, pid_t pid, Fd pidfd)
      : id_(id), master_(std::move(master)), wake_(std::move(wake)), pid_(pid), pidfd_(std::move(pidfd)) {}

  uint32_t id() const { return id_; }
  pid_t pid() const { return pid_; }

  void queue(std::string bytes, WriteDone done) {
    std::optional<std::string> refused;
    {
      std::lock_guard lock(mutex_);
      if (hangup_) {
        refused = kPtyNotFound;
      } else if (ended_) {
        refused = end_error_;
      } else {
        writes_.push_back({std::move(bytes), 0, std::move(done)});
      }
    }
    if (refused) {
      if (done) done(std::move(refused));
      return;
    }
    wake();
  }

  void resize(uint16_t cols, uint16_t rows) {
    std::lock_guard lock(master_mutex_);
    winsize ws{};
    ws.ws_row = rows;
    ws.ws_col = cols;
    if (ioctl(master_.get(), TIOCSWINSZ, &ws) != 0) throw PtyError("failed to ioctl(TIOCSWINSZ): " + errno_text(errno));
  }

  // Asks the terminal's thread to hang up; writes still queued answer "PTY not found".
  void hang_up(bool superseded) {
    std::deque<WriteJob> dropped;
    {
      std::lock_guard lock(mutex_);
      if (superseded) superseded_ = true;
      if (hangup_) return;
      hangup_ = true;
      dropped.swap(writes_);
    }
    for (auto& job : dropped) answer(job, std::string(kPtyNotFound));
    wake();
  }

  // The terminal's thread.
  void run(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
           std::chrono::milliseconds grace);

 private:
  void wake() {
    attention_.store(true, std::memory_order_release);
    uint64_t one = 1;
    ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
    (void)ignored;
  }
  void try_reap() {
    if (reaped_ || !pidfd_.valid()) return;
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    int rc = waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.get()), &info, WEXITED | WNOHANG);
    if ((rc == 0 && info.si_pid != 0) || (rc < 0 && errno == ECHILD)) reaped_ = true;
  }
  void signal_shell(int sig) {
    if (reaped_) return;
    if (pidfd_.valid())
      send_to_pidfd(pidfd_.get(), sig);
    else
      ::kill(pid_, sig);  // reaped only after the thread has stopped signalling
  }
  void signal_group(pid_t group, int sig) {
    if (group > 1 && group != getpgrp()) ::kill(-group, sig);
  }
  void reap_before_leaving();

  const uint32_t id_;
  Fd master_;
  std::mutex master_mutex_;
  Fd wake_;
  const pid_t pid_;
  Fd pidfd_;
  bool reaped_ = false;  // the terminal's thread only
  std::atomic<bool> attention_{false};  // set with every wake-up: writes queued, hang-up

  std::mutex mutex_;
  std::deque<WriteJob> writes_;
  bool hangup_ = false;
  bool superseded_ = false;
  bool ended_ = false;
  std::string end_error_;
};

void PtyInstance::run(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
                      std::chrono::milliseconds grace) {
  const std::string output_event = "pty-output-" + std::to_string(id_);
  const std::string exit_event = "pty-exit-" + std::to_string(id_);
  std::vector<char> buffer(4096, 0);
  Utf8StreamDecoder decoder;
  std::optional<WriteJob> current;
  bool hanging_up = false;
  bool superseded = false;
  bool streaming = false;
  pid_t foreground = 0;
  std::chrono::steady_clock::time_point kill_at;

  auto deliver = [&](std::string text) {
    if (text.empty() || superseded) return;
    control->session.append_tab_output(id_, text);
    (void)events.emit(output_event, nlohmann::json(std::move(text)));
  };
  // One read of up to 4 KiB, decoded and delivered; the read's result.
  auto read_chunk = [&]() -> ssize_t {
    ssize_t n = ::read(master_.get(), buffer.data(), buffer.size());
    if (n > 0) {
      std::string text;
      text.reserve(static_cast<std::size_t>(n) + 4);
      decoder.decode(std::string_view(buffer.data(), static_cast<std::size_t>(n)), text);
      deliver(std::move(text));
    }
    return n;
  };

  for (;;) {
    {
      std::lock_guard lock(mutex_);
      superseded = superseded_;
      if (hangup_ && !hanging_up) {
        hanging_up = true;
      } else if (!hangup_ && !current && !writes_.empty()) {
        current = std::move(writes_.front());
        writes_.pop_front();
      }
    }
    if (hanging_up && kill_at == std::chrono::steady_clock::time_point{}) {
      if (current) {
        answer(*current, std::string(kPtyNotFound));
        current.reset();
      }
      {
        std::lock_guard lock(master_mutex_);
        foreground = tcgetpgrp(master_.get());
      }
      if (foreground > 0) {
        signal_group(foreground, SIGHUP);
        signal_group(foreground, SIGCONT);
      }
      if (foreground != pid_) signal_shell(SIGHUP);
      kill_at = std::chrono::steady_clock::now() + grace;
    }

    // While output streams and nothing else wants attention, read straight away: the
    // poll is only needed when the terminal is idle or writes are waiting.
    if (streaming && !hanging_up && !current && !attention_.load(std::memory_order_acquire)) {
      ssize_t n = read_chunk();
      if (n > 0) continue;
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) break;
      streaming = false;
    }

    pollfd fds[3];
    fds[0] = {master_.get(), static_cast<short>(POLLIN | (current ? POLLOUT : 0)), 0};
    fds[1] = {wake_.get(), POLLIN, 0};
    fds[2] = {(!reaped_ && pidfd_.valid()) ? pidfd_.get() : -1, POLLIN, 0};
    int timeout = -1;
    if (hanging_up) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kill_at - std::chrono::steady_clock::now());
      timeout = left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
    }
    int ready = ::poll(fds, 3, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (hanging_up && std::chrono::steady_clock::now() >= kill_at) {
      // The grace is over: the same processes, and no others, are killed; the PTY is
      // then released so that whatever still holds it sees the hang-up.
      signal_shell(SIGKILL);
      if (foreground > 0) signal_group(foreground, SIGKILL);
      break;
    }
    if (fds[1].revents & POLLIN) {
      attention_.store(false, std::memory_order_release);
      uint64_t count;
      ssize_t ignored = ::read(wake_.get(), &count, sizeof count);
      (void)ignored;
    }
    if (fds[2].revents) try_reap();

    bool output_ended = false;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = read_chunk();
      if (n > 0) {
        streaming = true;
      } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        output_ended = true;
      }
    }
    if (output_ended) break;

    if (current && (fds[0].revents & POLLOUT)) {
      for (;;) {
        std::size_t left = current->bytes.size() - current->written;
        if (left == 0) {
          answer(*current, std::nullopt);
          current.reset();
          break;
        }
        ssize_t w = ::write(master_.get(), current->bytes.data() + current->written, left);
        if (w > 0) {
          current->written += static_cast<std::size_t>(w);
          continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) break;
        answer(*current, errno_text(w < 0 ? errno : EIO));
        current.reset();
        break;
      }
    } else if (current && current->bytes.empty()) {
      answer(*current, std::nullopt);
      current.reset();
    }
  }

  // The terminal has ended: nothing more is written.
  std::deque<WriteJob> left_over;
  bool hung_up;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    end_error_ = errno_text(EIO);
    hung_up = hangup_;
    superseded = superseded_;
    left_over.swap(writes_);
  }
  std::string refusal = hung_up ? std::string(kPtyNotFound) : end_error_;
  if (current) answer(*current, refusal);
  for (auto& job : left_over) answer(job, refusal);

  std::string rest;
  decoder.finish(rest);
  deliver(std::move(rest));
  if (!superseded) {
    // A terminal replaced by a later spawn on its id leaves the id's record and events
    // to the new terminal.
    control->session.remove_session_tab(id_);
    (void)events.emit(exit_event, nullptr);
  }
  reap_before_leaving();
}

void PtyInstance::reap_before_leaving() {
  if (!pidfd_.valid()) {
    // No process descriptor: a waiter of its own reaps the shell by its pid.
    pid_t pid = pid_;
    spawn_detached_thread([pid] {
      int status;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    });
    reaped_ = true;
    return;
  }
  try_reap();
  if (!reaped_) {
    pollfd p{pidfd_.get(), POLLIN, 0};
    if (::poll(&p, 1, 2000) > 0) try_reap();
  }
  if (!reaped_) {
    // The shell lives on without its terminal; it is reaped whenever it ends.
    auto pidfd = std::make_shared<Fd>(std::move(pidfd_));
    spawn_detached_thread([pidfd] {
      siginfo_t info;
      while (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd->get()), &info, WEXITED) < 0 &&
             errno == EINTR) {
      }
    });
    reaped_ = true;
  }
}

PtyManager::PtyManager() : PtyManager(Options{}) {}
PtyManager::PtyManager(Options options) : options_(options) {}
PtyManager::~PtyManager() = default;

uint32_t PtyManager::create_pty_id() { return next_id_.fetch_add(1, std::memory_order_relaxed); }

std::shared_ptr<PtyInstance> PtyManager::find_pty(uint32_t id) const {
  std::lock_guard lock(mutex_);
  auto it = ptys_.find(id);
  return it == ptys_.end() ? nullptr : it->second;
}

bool PtyManager::has_pty(uint32_t id) const { return find_pty(id) != nullptr; }

std::optional<pid_t> PtyManager::shell_pid(uint32_t id) const {
  auto instance = find_pty(id);
  if (!instance) return std::nullopt;
  return instance->pid();
}

namespace {

bool is_existing_absolute_folder(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void PtyManager::spawn_pty_session(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
                                   uint32_t id, uint16_t cols, uint16_t rows, const SpawnOptions& options) {
  if (!control) throw PtyError("control state is missing");
  if (options.cwd && !is_existing_absolute_folder(*options.cwd))
    throw PtyError("Working folder '" + *options.cwd + "' is not an existing absolute folder.");

  try {
    PtyPair pair = open_pty_pair(cols, rows);
    std::string shell_text = options.shell ? *options.shell : default_shell();
    control->session.register_spawned_tab(id, shell_text);

    std::string trimmed(hm::text::trim_white_space(shell_text));
    std::optional<std::string> resolved;
    if (!trimmed.empty()) resolved = resolve_shell_command(trimmed);
    ChildSpec spec;
    std::string program;
    if (resolved) {
      program = hm::text::utf8_lossy(*resolved);
      spec.argv = {program};
    } else {
      program = "/bin/sh";
      spec.argv = {program, "-lc", trimmed};
    }
    spec.env = shell_environment();
    spec.cwd_required = options.cwd.has_value();
    spec.cwd = options.cwd ? *options.cwd : default_working_folder(spec.env);
    spec.path = locate_program(program, spec.cwd, spec.env);

    int flags = fcntl(pair.master.get(), F_GETFL);
    if (flags < 0 || fcntl(pair.master.get(), F_SETFL, flags | O_NONBLOCK) != 0)
      throw PtyError("failed to prepare the PTY: " + errno_text(errno));
    Fd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) throw PtyError("failed to prepare the PTY: " + errno_text(errno));

    Child child = start_child(spec, pair.slave.get());
    pair.slave.reset();  // the master sees the end of output once the child side is gone

    auto instance = std::make_shared<PtyInstance>(id, std::move(pair.master), std::move(wake), child.pid,
                                                  std::move(child.pidfd));
    std::shared_ptr<PtyInstance> replaced;
    {
      std::lock_guard lock(mutex_);
      auto& slot = ptys_[id];
      replaced = std::move(slot);
      slot = instance;
    }
    if (replaced) replaced->hang_up(/*superseded=*/true);

    live_threads_->fetch_add(1);
    auto live = live_threads_;
    auto grace = options_.hangup_grace;
    hm::host::EventSink* sink = &events;
    spawn_detached_thread([instance, control, sink, grace, live]() mutable {
      instance->run(*sink, std::move(control), grace);
      instance.reset();
      live->fetch_sub(1);
    });
  } catch (const SpawnError& e) {
    throw PtyError(e.what());
  }
}

void PtyManager::queue_write(uint32_t id, std::string bytes, WriteDone done) {
  auto instance = find_pty(id);
  if (!instance) {
    if (done) done(std::string(kPtyNotFound));
    return;
  }
  instance->queue(std::move(bytes), std::move(done));
}

std::optional<std::string> PtyManager::write_pty(uint32_t id, std::string bytes) {
  auto promise = std::make_shared<std::promise<std::optional<std::string>>>();
  auto future = promise->get_future();
  queue_write(id, std::move(bytes), [promise](std::optional<std::string> error) { promise->set_value(std::move(error)); });
  return future.get();
}

void PtyManager::resize_pty(uint32_t id, uint16_t cols, uint16_t rows) {
  auto instance = find_pty(id);
  if (!instance) throw PtyError(kPtyNotFound);
  instance->resize(cols, rows);
}

void PtyManager::close_pty(uint32_t id) {
  std::shared_ptr<PtyInstance> instance;
  {
    std::lock_guard lock(mutex_);
    auto it = ptys_.find(id);
    if (it == ptys_.end()) return;
    instance = std::move(it->second);
    ptys_.erase(it);
  }
  instance->hang_up(/*superseded=*/false);
}

void PtyManager::close_all() {
  std::unordered_map<uint32_t, std::shared_ptr<PtyInstance>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(ptys_);
  }
  for (auto& [id, instance] : all) instance->hang_up(false);
}

}  // namespace hm::pty
