/*
 * Keeps the running terminals in a map by id, and starts, feeds, resizes and ends them. Calls for
 * one id take a shared reference under `mutex_` and use the terminal after the lock is released,
 * so work on one terminal does not hold up lookups of others. A spawn prepares the PTY and the
 * shell, puts the terminal in the map and gives it a detached thread that holds its own reference.
 * Closing takes the entry out first and then asks that thread to hang up, without waiting for it.
 */
#include "pty/pty_manager.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <vector>

#include "pty/child.h"
#include "pty/errno_text.h"
#include "pty/native_thread.h"
#include "pty/pty_instance.h"
#include "pty/shells.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace hm::pty {

PtyManager::PtyManager() : PtyManager(Options{}) {}
PtyManager::PtyManager(Options options) : options_(options) {}
// Hangs up no terminal: each thread holds its own reference and runs on, so `close_all` has to
// come first where the shells should end.
PtyManager::~PtyManager() = default;

uint32_t PtyManager::create_pty_id() { return next_id_.fetch_add(1, std::memory_order_relaxed); }

// The returned reference keeps the terminal alive even when another thread closes the id straight
// afterwards.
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

// Returns the shell's end if it comes first, otherwise an empty result once output has paused for
// `quiet` or `limit` has passed. With a limit of 2000 ms and a quiet of 300 ms, a shell whose last
// output is seen at 250 ms returns at about 550 ms, and a silent one at 2000 ms.
ShellStart PtyManager::wait_for_shell_start(uint32_t id, std::chrono::milliseconds limit,
                                            std::chrono::milliseconds quiet) const {
  auto instance = find_pty(id);
  if (!instance) throw PtyError(kPtyNotFound);
  using Clock = std::chrono::steady_clock;
  constexpr auto kLook = std::chrono::milliseconds(20);  // how often the output is looked at
  const auto deadline = Clock::now() + limit;
  // Output read before this call counts as printed, but its quiet time is measured from now.
  uint64_t seen = instance->bytes_read();
  bool printed = seen > 0;
  auto changed_at = Clock::now();
  for (;;) {
    // This wait is also the loop's sleep: it wakes early when the shell ends, and the minimum
    // keeps it from running past the deadline.
    if (auto end = instance->wait_for_exit(std::min(deadline, Clock::now() + kLook))) return {std::move(end)};
    const auto now = Clock::now();
    const uint64_t read = instance->bytes_read();
    if (read != seen) {
      seen = read;
      printed = true;
      changed_at = now;
    }
    if ((printed && now - changed_at >= quiet) || now >= deadline) return {};
  }
}

namespace {

// The empty check must come before `front()`, which is undefined on an empty string. `stat`
// follows links, so a link to a folder is accepted.
bool is_existing_absolute_folder(const std::string& path) {
  if (path.empty() || path.front() != '/') return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// `events` is kept as a plain pointer by the detached thread, so it must outlive the terminal and
// not just this call.
void PtyManager::spawn_pty_session(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
                                   uint32_t id, uint16_t cols, uint16_t rows, const SpawnOptions& options) {
  if (!control) throw PtyError("control state is missing");
  // Checked before a terminal already on the id is touched, so a refusal here leaves it
  // delivering.
  if (options.cwd && !is_existing_absolute_folder(*options.cwd))
    throw PtyError("Working folder '" + *options.cwd + "' is not an existing absolute folder.");

  // A terminal already on the id stops delivering before the id's record is registered
  // again, so none of its output reaches the new terminal's record or events; it gets
  // the id back when this spawn fails.
  std::shared_ptr<PtyInstance> previous = find_pty(id);
  if (previous) previous->stop_delivering();
  try {
    PtyPair pair = open_pty_pair(cols, rows);
    std::string shell_text = options.shell ? *options.shell : default_shell();
    control->session.register_spawned_tab(id, shell_text);

    std::string trimmed(hm::text::trim_white_space(shell_text));
    std::optional<std::string> resolved;
    // Text that resolves runs directly as a program without arguments; anything else, blank text
    // included, goes to `/bin/sh -lc` as a command line.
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
    // Only a folder the caller named is marked as required; the default one is not.
    spec.cwd_required = options.cwd.has_value();
    spec.cwd = options.cwd ? *options.cwd : default_working_folder(spec.env);
    // Needs the folder and environment set just above, as both take part in the search.
    spec.path = locate_program(program, spec.cwd, spec.env);

    int flags = fcntl(pair.master.get(), F_GETFL);
    if (flags < 0 || fcntl(pair.master.get(), F_SETFL, flags | O_NONBLOCK) != 0)
      throw PtyError("failed to prepare the PTY: " + errno_text(errno));
    Fd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.valid()) throw PtyError("failed to prepare the PTY: " + errno_text(errno));

    Child child = start_child(spec, pair.slave.get());
    pair.slave.reset();  // the master sees the end of output once the child side is gone

    auto instance = std::make_shared<PtyInstance>(id, std::move(pair.master), std::move(wake), child.pid,
                                                  std::move(child.pidfd), options_.output_window, options.consumer);
    std::shared_ptr<PtyInstance> replaced;
    {
      // The slot is read again because the id may have been closed or taken since the first
      // lookup, so `replaced` can differ from `previous`. The hang-up waits until the lock is
      // released.
      std::lock_guard lock(mutex_);
      auto& slot = ptys_[id];
      replaced = std::move(slot);
      slot = instance;
    }
    if (replaced) replaced->hang_up(/*superseded=*/true);

    // Counted before the thread starts, so the count never lacks a terminal that is about to run.
    live_threads_->fetch_add(1);
    auto live = live_threads_;
    auto grace = options_.hangup_grace;
    hm::host::EventSink* sink = &events;
    spawn_detached_thread([instance, control, sink, grace, live]() mutable {
      instance->run(*sink, std::move(control), grace);
      // The reference goes before the count drops, so a count of zero means no thread still holds
      // its terminal. The thread uses its own copy of the counter and never touches the manager.
      instance.reset();
      live->fetch_sub(1);
    });
  } catch (const SpawnError& e) {
    if (previous) previous->resume_delivering();
    throw PtyError(e.what());
  } catch (...) {
    if (previous) previous->resume_delivering();
    throw;
  }
}

// For an unknown id, `done` runs on the caller's thread before this returns, so the caller must
// not hold a lock that `done` takes.
WriteTicket PtyManager::queue_write(uint32_t id, std::string bytes, WriteDone done) {
  auto instance = find_pty(id);
  if (!instance) {
    if (done) done(std::string(kPtyNotFound));
    return {};
  }
  return instance->queue(std::move(bytes), std::move(done));
}

// Blocks until the write is answered. Calling it from a `done` callback on the same terminal's
// thread would make that thread wait for itself.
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

// An unknown id is ignored rather than thrown, so closing twice is harmless.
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

void PtyManager::acknowledge_output(uint32_t id, uint64_t units) {
  auto instance = find_pty(id);
  if (!instance) throw PtyError(kPtyNotFound);
  instance->acknowledge(units);
}

void PtyManager::show_output(uint32_t id, bool shown, const std::string& consumer) {
  auto instance = find_pty(id);
  if (!instance) throw PtyError(kPtyNotFound);
  instance->show_output(shown, consumer);
}

// Works on a copy of the list so that no terminal is called under `mutex_`; one spawned after the
// copy is not covered.
int PtyManager::release_consumer(const std::string& consumer) {
  std::vector<std::shared_ptr<PtyInstance>> all;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, instance] : ptys_) all.push_back(instance);
  }
  int released = 0;
  for (auto& instance : all)
    if (instance->release_consumer(consumer)) ++released;
  return released;
}

std::optional<PtyOutputFlow> PtyManager::output_flow(uint32_t id) const {
  auto instance = find_pty(id);
  if (!instance) return std::nullopt;
  return instance->output_flow();
}

// The swap empties the map in one step, so later lookups miss these terminals while they are still
// hanging up.
void PtyManager::close_all() {
  std::unordered_map<uint32_t, std::shared_ptr<PtyInstance>> all;
  {
    std::lock_guard lock(mutex_);
    all.swap(ptys_);
  }
  for (auto& [id, instance] : all) instance->hang_up(false);
}

}  // namespace hm::pty
