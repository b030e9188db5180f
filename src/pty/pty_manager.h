#pragma once
// The terminals: PTY ids, spawning a shell on a new PTY, queued writes, resizing and
// hanging up. Each terminal has one thread of its own that reads the shell's output
// into the control record and out as "pty-output-{id}" events, writes the queued input
// in call order, and reaps the shell; "pty-exit-{id}" follows when the output ends.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "control_state/control_state.h"
#include "host/event_sink.h"
#include "pty/output_window.h"

namespace hm::pty {

inline constexpr char kPtyNotFound[] = "PTY not found";
inline constexpr char kWriteWithdrawn[] = "The write was withdrawn before it was written.";

// Called once when a queued write has been written (no error) or has failed (its text).
using WriteDone = std::function<void(std::optional<std::string> error)>;

class PtyInstance;

// Where a terminal's output goes (pty_instance.h).
enum class OutputMode { shown, parked, released };
const char* output_mode_name(OutputMode mode);

// How a terminal's output has flowed so far (tests and diagnostics).
struct PtyOutputFlow {
  uint64_t bytes_read = 0;  // from the PTY
  OutputFlowStats window;
  OutputMode mode = OutputMode::shown;
  std::string consumer;
  uint64_t kept_dropped = 0;  // bytes of kept output that gave way, in all
};

// A queued write its caller may withdraw (its client went away): the bytes not written
// yet are dropped and the write answers kWriteWithdrawn, soon, even when the terminal does
// not read its input. Withdrawing a write that was answered already does nothing.
class WriteTicket {
 public:
  WriteTicket() = default;
  WriteTicket(std::weak_ptr<PtyInstance> instance, std::shared_ptr<std::atomic<bool>> withdrawn)
      : instance_(std::move(instance)), withdrawn_(std::move(withdrawn)) {}
  void withdraw() const;

 private:
  std::weak_ptr<PtyInstance> instance_;
  std::shared_ptr<std::atomic<bool>> withdrawn_;
};

struct SpawnOptions {
  std::optional<std::string> shell;  // none: the default shell
  std::optional<std::string> cwd;    // none: the home folder
  // The page that takes the output in (its window's label); the page-gone signals name it.
  std::string consumer;
};

// How a terminal's shell ended: its exit status, or the signal that ended it (neither when it
// outlived its terminal and was not reaped in time), and the last of what the terminal printed.
struct ShellExit {
  std::optional<int> exit_code;
  std::optional<int> signal;
  std::string output;
};

// What wait_for_shell_start saw: the shell ended (`exit`), or it runs.
struct ShellStart {
  std::optional<ShellExit> exit;
};

// Characters of a terminal's last output that ShellExit keeps.
inline constexpr std::size_t kShellExitOutputChars = 2000;
// A shell that printed something and then nothing for this long counts as started.
inline constexpr std::chrono::milliseconds kShellStartQuiet{200};

// A failed PTY operation; the message is the text answered to the caller.
struct PtyError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class PtyManager {
 public:
  struct Options {
    // How long a hung-up terminal's processes get before SIGKILL.
    std::chrono::milliseconds hangup_grace{1000};
    // The acknowledgement window of every terminal's output.
    OutputWindowSettings output_window{};
  };

  PtyManager();
  explicit PtyManager(Options options);
  ~PtyManager();
  PtyManager(const PtyManager&) = delete;
  PtyManager& operator=(const PtyManager&) = delete;

  // 0, 1, 2, ... (wraps after 4,294,967,295). Reserves a number only.
  uint32_t create_pty_id();

  // Opens a PTY of rows x cols, registers the control record, starts the shell and the
  // terminal's thread. A terminal already under `id` is replaced and hung up; nothing it
  // prints after the new record was registered reaches the id's record or events. `events`
  // and `control` must outlive the terminal's thread. Throws PtyError.
  void spawn_pty_session(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
                         uint32_t id, uint16_t cols, uint16_t rows, const SpawnOptions& options = {});

  // Queues `bytes` for the terminal, after everything queued before (from any thread).
  // `done` runs on the terminal's thread once the bytes are written or the write failed,
  // or at once with "PTY not found" when `id` has no terminal; writes still queued when
  // the terminal is closed answer "PTY not found".
  WriteTicket queue_write(uint32_t id, std::string bytes, WriteDone done);

  // Queues and waits for the answer; for threads that may block (never the main thread).
  std::optional<std::string> write_pty(uint32_t id, std::string bytes);

  // Sets the window size; not queued behind writes. Throws PtyError.
  void resize_pty(uint32_t id, uint16_t cols, uint16_t rows);

  // Removes the terminal and hangs it up: SIGHUP to the shell and the terminal's
  // foreground process group; after the grace, SIGKILL to those same processes and the
  // terminal's side of the PTY is released. Nothing is typed into the terminal. An id
  // without a terminal is no error. Returns at once.
  void close_pty(uint32_t id);

  // Hangs up every terminal (tests, exit).
  void close_all();

  // The page has taken `units` (UTF-16 code units) of the terminal's output in: the
  // terminal's thread, held while too much output was unacknowledged, reads again once
  // enough is. Throws PtyError("PTY not found").
  void acknowledge_output(uint32_t id, uint64_t units);
  // The page `consumer` shows the terminal's output (true) or no longer shows it (false):
  // shown, the output goes to the page under the window; parked, it is read on at full speed
  // and kept within bounds, and shown again the page gets what its screen missed. The page
  // becomes the terminal's consumer. Throws PtyError("PTY not found").
  void show_output(uint32_t id, bool shown, const std::string& consumer);
  // The page `consumer` has gone (its web process ended, a new document replaced it, its
  // window closed): its terminals are released. Answers how many were.
  int release_consumer(const std::string& consumer);
  std::optional<PtyOutputFlow> output_flow(uint32_t id) const;

  // Waits, at most `limit`, until a shell just spawned either has ended (it could not run
  // what it was given, say) or shows it runs: it printed something and then nothing for
  // `quiet`. Blocks the calling thread (never the main thread). Throws PtyError("PTY not
  // found").
  ShellStart wait_for_shell_start(uint32_t id, std::chrono::milliseconds limit,
                                  std::chrono::milliseconds quiet = kShellStartQuiet) const;

  bool has_pty(uint32_t id) const;
  // The shell's process id (tests and diagnostics).
  std::optional<pid_t> shell_pid(uint32_t id) const;
  // Terminal threads still running, of every terminal this manager spawned.
  int live_threads() const { return live_threads_->load(); }

 private:
  std::shared_ptr<PtyInstance> find_pty(uint32_t id) const;

  Options options_;
  mutable std::mutex mutex_;
  std::unordered_map<uint32_t, std::shared_ptr<PtyInstance>> ptys_;
  std::atomic<uint32_t> next_id_{0};
  std::shared_ptr<std::atomic<int>> live_threads_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace hm::pty
