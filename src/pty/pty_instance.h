#pragma once
// One terminal: the PTY master, the queue of input, the shell's process and the thread
// that serves them. The thread reads the output into the control record and out as
// events, writes the queued input in call order, reaps the shell and hangs it up.
//
// Where its output goes (`OutputMode`): while shown, every chunk goes to the page as
// "pty-output-{id}" under the acknowledgement window; while parked (no shown screen takes it
// in: a hidden tab, a minimised window), it is read at full speed and kept natively within
// bounds (kept_output.h), the page getting only its text tail as "pty-tail-{id}" (at most one
// unacknowledged, at most every 250 ms) and, once shown again, what the screen missed as one
// "pty-replay-{id}"; while released (its page has gone), it is kept the same way and nothing
// is sent. The page that spawned the terminal, or last set its mode, is its consumer.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "control_state/control_state.h"
#include "host/event_sink.h"
#include "pty/fd.h"
#include "pty/kept_output.h"
#include "pty/output_window.h"
#include "pty/pty_manager.h"

namespace hm::pty {

class PtyInstance : public std::enable_shared_from_this<PtyInstance> {
 public:
  PtyInstance(uint32_t id, Fd master, Fd wake, pid_t pid, Fd pidfd, OutputWindowSettings window = {},
              std::string consumer = {});

  uint32_t id() const { return id_; }
  pid_t pid() const { return pid_; }

  // Queues input after everything queued before; `done` answers once, on the terminal's
  // thread (or at once when the terminal is hung up or has ended).
  WriteTicket queue(std::string bytes, WriteDone done);
  void resize(uint16_t cols, uint16_t rows);

  // Asks the terminal's thread to hang up; writes still queued answer "PTY not found".
  // `superseded`: a later spawn took over the id, so this terminal leaves the id's record
  // and exit event alone.
  void hang_up(bool superseded);

  // Output read from now on is dropped instead of reaching the record and the events.
  // Returns once a delivery in progress has finished, so nothing of this terminal is
  // delivered after the call. Used before a later spawn takes the id over.
  void stop_delivering();
  // Undoes stop_delivering (the later spawn failed and this terminal keeps the id).
  void resume_delivering();

  // Wakes the terminal's thread to drop withdrawn writes.
  void wake();

  // The page took `units` of the output in (see OutputWindow); a held thread reads again.
  void acknowledge(uint64_t units);
  // The page `consumer` shows the output (or parks it); it becomes the terminal's consumer.
  void show_output(bool shown, std::string consumer);
  // The page `consumer` has gone: when it is this terminal's, the terminal is released.
  // Answers whether it was.
  bool release_consumer(const std::string& consumer);
  PtyOutputFlow output_flow() const;

  // How the shell ended, once the terminal has ended and its shell was reaped (or left to
  // a reaper of its own); waits until then or `until`.
  std::optional<ShellExit> wait_for_exit(std::chrono::steady_clock::time_point until) const;
  uint64_t bytes_read() const { return bytes_read_.load(std::memory_order_relaxed); }

  // The terminal's thread; returns when the terminal has ended.
  void run(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
           std::chrono::milliseconds grace);

 private:
  friend class TerminalThread;

  struct WriteJob {
    std::string bytes;
    std::size_t written = 0;
    WriteDone done;
    std::shared_ptr<std::atomic<bool>> withdrawn;
  };

  const uint32_t id_;
  Fd master_;
  std::mutex master_mutex_;  // resize against the thread's reads of the foreground group
  Fd wake_;                  // eventfd: queued input, hang-up, withdrawn writes
  const pid_t pid_;
  Fd pidfd_;
  std::atomic<bool> attention_{false};  // set with every wake-up

  mutable std::mutex mutex_;  // what other threads hand to the terminal's thread
  std::deque<WriteJob> writes_;
  std::optional<bool> wanted_shown_;  // a mode asked for and not applied yet
  bool release_wanted_ = false;
  std::string consumer_;
  bool hangup_ = false;
  bool superseded_ = false;
  bool ended_ = false;

  mutable std::mutex exit_mutex_;  // the shell's end, set once by the terminal's thread
  mutable std::condition_variable exit_cv_;
  std::optional<ShellExit> exit_;

  std::mutex delivery_mutex_;  // held while a chunk goes to the record and the events
  bool delivering_ = true;

  OutputWindow window_;
  std::atomic<uint64_t> bytes_read_{0};
  std::atomic<OutputMode> mode_{OutputMode::shown};  // the thread's, for output_flow()
  std::atomic<uint64_t> kept_dropped_{0};
};

}  // namespace hm::pty
