#include "pty/pty_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "pty/errno_text.h"
#include "pty/native_thread.h"
#include "text/utf8.h"

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace hm::pty {

namespace {

using FlowClock = std::chrono::steady_clock;

// Output is read 4 KiB at a time and handed on in chunks of up to this size: a flood
// reaches the page as a few large texts per main-loop turn instead of one per read.
constexpr std::size_t kChunkTarget = 64 * 1024;
// When the PTY runs dry in the middle of a flood (more than one read gathered), the
// chunk waits this long for more before it goes ...
constexpr auto kGatherGap = std::chrono::microseconds(1000);
// ... but never longer than this after its first byte was read.
constexpr auto kGatherLimit = std::chrono::microseconds(4000);
// What a parked terminal keeps for the screen: about a screenful of scrollback of usual lines.
constexpr std::size_t kKeptScreenBytes = 1u << 20;
// What it keeps for the page's text tail of the tab: the tail's own length (UTF-16 units).
constexpr uint64_t kKeptTailUnits = 100'000;
// A parked terminal's text tail goes to the page at most this often.
constexpr auto kTailInterval = std::chrono::milliseconds(250);

int send_to_pidfd(int pidfd, int sig) { return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, sig, nullptr, 0)); }

}  // namespace

void WriteTicket::withdraw() const {
  if (!withdrawn_ || withdrawn_->exchange(true)) return;
  if (auto instance = instance_.lock()) instance->wake();
}

const char* output_mode_name(OutputMode mode) {
  switch (mode) {
    case OutputMode::shown:
      return "shown";
    case OutputMode::parked:
      return "parked";
    case OutputMode::released:
      return "released";
  }
  return "shown";
}

PtyInstance::PtyInstance(uint32_t id, Fd master, Fd wake, pid_t pid, Fd pidfd, OutputWindowSettings window,
                         std::string consumer)
    : id_(id),
      master_(std::move(master)),
      wake_(std::move(wake)),
      pid_(pid),
      pidfd_(std::move(pidfd)),
      consumer_(std::move(consumer)),
      window_(window) {}

WriteTicket PtyInstance::queue(std::string bytes, WriteDone done) {
  auto withdrawn = std::make_shared<std::atomic<bool>>(false);
  std::optional<std::string> refused;
  {
    std::lock_guard lock(mutex_);
    if (hangup_ || ended_) {
      refused = kPtyNotFound;  // hung up, or its shell and output have ended
    } else {
      writes_.push_back({std::move(bytes), 0, std::move(done), withdrawn});
    }
  }
  if (refused) {
    if (done) done(std::move(refused));
    return {};
  }
  wake();
  return WriteTicket(weak_from_this(), std::move(withdrawn));
}

void PtyInstance::resize(uint16_t cols, uint16_t rows) {
  std::lock_guard lock(master_mutex_);
  winsize ws{};
  ws.ws_row = rows;
  ws.ws_col = cols;
  if (ioctl(master_.get(), TIOCSWINSZ, &ws) != 0) throw PtyError("failed to ioctl(TIOCSWINSZ): " + errno_text(errno));
}

void PtyInstance::hang_up(bool superseded) {
  if (superseded) stop_delivering();
  std::deque<WriteJob> dropped;
  {
    std::lock_guard lock(mutex_);
    if (superseded) superseded_ = true;
    if (hangup_) return;
    hangup_ = true;
    dropped.swap(writes_);
  }
  for (auto& job : dropped)
    if (job.done) job.done(std::string(kPtyNotFound));
  wake();
}

void PtyInstance::stop_delivering() {
  std::lock_guard lock(delivery_mutex_);
  delivering_ = false;
}

void PtyInstance::resume_delivering() {
  std::lock_guard lock(delivery_mutex_);
  delivering_ = true;
}

void PtyInstance::acknowledge(uint64_t units) {
  if (window_.acknowledge(units)) wake();
}

void PtyInstance::show_output(bool shown, std::string consumer) {
  {
    std::lock_guard lock(mutex_);
    wanted_shown_ = shown;
    release_wanted_ = false;
    consumer_ = std::move(consumer);
  }
  wake();
}

bool PtyInstance::release_consumer(const std::string& consumer) {
  {
    std::lock_guard lock(mutex_);
    if (consumer_ != consumer) return false;
    release_wanted_ = true;
    wanted_shown_.reset();
  }
  wake();
  return true;
}

std::optional<ShellExit> PtyInstance::wait_for_exit(std::chrono::steady_clock::time_point until) const {
  std::unique_lock lock(exit_mutex_);
  exit_cv_.wait_until(lock, until, [this] { return exit_.has_value(); });
  return exit_;
}

PtyOutputFlow PtyInstance::output_flow() const {
  PtyOutputFlow flow{bytes_read_.load(std::memory_order_relaxed), window_.stats(), mode_.load(), {},
                     kept_dropped_.load(std::memory_order_relaxed)};
  std::lock_guard lock(mutex_);
  flow.consumer = consumer_;
  return flow;
}

void PtyInstance::wake() {
  attention_.store(true, std::memory_order_release);
  uint64_t one = 1;
  ssize_t ignored = ::write(wake_.get(), &one, sizeof one);
  (void)ignored;
}

// The terminal's thread. Two small state machines:
//  - the terminal's life: open (the shell runs), hanging up (the processes got SIGHUP and
//    have the grace to end; output is still read), ended (the output is over, or the
//    grace is: the queue is refused, then the record goes and the exit event is sent);
//  - how output is read: waiting (in poll, for the master to become readable), streaming
//    (the last read returned bytes: read again at once and poll only when a wake-up flags
//    other work), gathering (the PTY ran dry in the middle of a flood: the chunk read so
//    far waits a moment for more before it is handed on) or held (only while the
//    terminal is open and its output shown: too much output is unacknowledged, so nothing
//    is read; the master is polled for room for input only, and an acknowledgement lets the
//    thread read again).
// Where handed-on output goes follows the terminal's OutputMode (pty_instance.h).
// Read output collects into one chunk, handed on (record, then event) when it reaches
// kChunkTarget, when the PTY has nothing more, before the thread is held, and at the end.
// Input is one write job at a time, taken from the queue in call order; while one is
// current the master is polled for room as well.
class TerminalThread {
 public:
  TerminalThread(PtyInstance& terminal, hm::host::EventSink& events,
                 std::shared_ptr<hm::control::ControlState> control, std::chrono::milliseconds grace)
      : t_(terminal),
        events_(events),
        control_(std::move(control)),
        grace_(grace),
        output_event_("pty-output-" + std::to_string(terminal.id_)),
        exit_event_("pty-exit-" + std::to_string(terminal.id_)),
        tail_event_("pty-tail-" + std::to_string(terminal.id_)),
        replay_event_("pty-replay-" + std::to_string(terminal.id_)),
        buffer_(4096, 0),
        kept_screen_(kKeptScreenBytes),
        kept_tail_(kKeptTailUnits) {
    chunk_.reserve(kChunkTarget + buffer_.size() + 4);
  }

  void run() {
    while (life_ != Life::ended) {
      take_requests();
      if (output_ == Output::held && !(life_ == Life::open && mode_ == OutputMode::shown && t_.window_.still_held()))
        output_ = Output::streaming;  // read at once; a dry PTY moves to waiting
      if (life_ == Life::open && output_ == Output::streaming && !current_ &&
          !t_.attention_.load(std::memory_order_acquire)) {
        read_output();
        continue;
      }
      wait_and_serve();
    }
    finish();
  }

 private:
  enum class Life { open, hanging_up, ended };
  enum class Output { waiting, streaming, gathering, held };
  using WriteJob = PtyInstance::WriteJob;

  static void answer(std::optional<WriteJob>& job, std::optional<std::string> error) {
    if (!job) return;
    auto done = std::move(job->done);
    job.reset();
    if (done) done(std::move(error));
  }
  static void answer(WriteJob& job, std::optional<std::string> error) {
    if (auto done = std::move(job.done)) done(std::move(error));
  }
  static bool withdrawn(const WriteJob& job) { return job.withdrawn && job.withdrawn->load(); }

  // What other threads handed over: a hang-up, withdrawn writes, the next write, the mode.
  void take_requests() {
    std::deque<WriteJob> dropped;
    bool hang_up = false;
    bool release = false;
    std::optional<bool> shown;
    {
      std::lock_guard lock(t_.mutex_);
      hang_up = t_.hangup_ && life_ == Life::open;
      release = std::exchange(t_.release_wanted_, false);
      shown = std::exchange(t_.wanted_shown_, std::nullopt);
      for (auto it = t_.writes_.begin(); it != t_.writes_.end();) {
        if (withdrawn(*it)) {
          dropped.push_back(std::move(*it));
          it = t_.writes_.erase(it);
        } else {
          ++it;
        }
      }
      if (!t_.hangup_ && !current_ && !t_.writes_.empty()) {
        current_ = std::move(t_.writes_.front());
        t_.writes_.pop_front();
      }
    }
    for (auto& job : dropped) answer(job, std::string(kWriteWithdrawn));
    if (current_ && withdrawn(*current_)) answer(current_, std::string(kWriteWithdrawn));
    if (hang_up) begin_hang_up();
    if (release) set_mode(OutputMode::released);
    if (shown) set_mode(*shown ? OutputMode::shown : OutputMode::parked);
  }

  // Shown again: the text tail kept meanwhile and what the screen missed go first, then the
  // output flows as before. Parked or released: what is read from now on is kept; nothing
  // holds the reading; a page that went has its unacknowledged output written off.
  void set_mode(OutputMode mode) {
    if (mode == mode_) return;
    OutputMode was = mode_;
    if (was == OutputMode::shown) kept_screen_.start(modes_);
    mode_ = mode;
    t_.mode_.store(mode);
    if (mode == OutputMode::shown) {
      catch_up();
      return;
    }
    if (mode == OutputMode::released) t_.window_.write_off();
    t_.window_.unhold();
    if (output_ == Output::held) output_ = Output::streaming;
    if (was == OutputMode::shown) next_tail_ = FlowClock::now();
  }

  // The kept text tail, then the kept screen output as one replay (counted in the window).
  void catch_up() {
    if (!kept_tail_.empty()) send_tail();
    if (kept_screen_.empty()) return;
    std::string replay = kept_screen_.take();
    if (replay.empty()) return;
    uint64_t units = utf16_length(replay);
    emit_counted(replay_event_, nlohmann::json{{"text", std::move(replay)}}, units,
                 life_ == Life::open && mode_ == OutputMode::shown);
  }

  void send_tail() {
    auto taken = kept_tail_.take();
    uint64_t units = utf16_length(taken.text);
    next_tail_ = FlowClock::now() + kTailInterval;
    emit_counted(tail_event_, nlohmann::json{{"text", std::move(taken.text)}, {"skipped", taken.skipped}}, units, false);
  }

  // A parked terminal's tail goes when the last one was taken in and its interval is over.
  void maybe_send_tail() {
    if (mode_ != OutputMode::parked || kept_tail_.empty() || FlowClock::now() < next_tail_) return;
    if (t_.window_.unacknowledged() == 0) send_tail();
  }
  bool tail_waiting() const { return mode_ == OutputMode::parked && !kept_tail_.empty(); }

  // SIGHUP (and SIGCONT) to the terminal's foreground group and to the shell; the grace
  // starts now.
  void begin_hang_up() {
    life_ = Life::hanging_up;
    answer(current_, std::string(kPtyNotFound));
    {
      std::lock_guard lock(t_.master_mutex_);
      foreground_ = tcgetpgrp(t_.master_.get());
    }
    if (foreground_ > 0) {
      signal_group(foreground_, SIGHUP);
      signal_group(foreground_, SIGCONT);
    }
    if (foreground_ != t_.pid_) signal_shell(SIGHUP);
    kill_at_ = std::chrono::steady_clock::now() + grace_;
  }

  // The events the master is polled for; none while held and no input waits.
  short master_events() const {
    return static_cast<short>((output_ == Output::held ? 0 : POLLIN) | (current_ ? POLLOUT : 0));
  }

  // The poll's time limit: the end of the grace, of the gathering or of the tail's interval.
  int poll_timeout() const {
    std::optional<FlowClock::time_point> until;
    auto sooner = [&until](FlowClock::time_point t) {
      if (!until || t < *until) until = t;
    };
    if (life_ == Life::hanging_up) sooner(kill_at_);
    if (output_ == Output::gathering) sooner(gather_until_);
    // An acknowledgement of everything wakes the thread; the interval is timed from here.
    if (tail_waiting() && t_.window_.unacknowledged() == 0) sooner(next_tail_);
    if (!until) return -1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - FlowClock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

  void wait_and_serve() {
    pollfd fds[3];
    short events = master_events();
    fds[0] = {events ? t_.master_.get() : -1, events, 0};
    fds[1] = {t_.wake_.get(), POLLIN, 0};
    fds[2] = {(!reaped_ && t_.pidfd_.valid()) ? t_.pidfd_.get() : -1, POLLIN, 0};
    int ready = ::poll(fds, 3, poll_timeout());
    if (ready < 0) {
      if (errno != EINTR) life_ = Life::ended;
      return;
    }
    if (life_ == Life::hanging_up && std::chrono::steady_clock::now() >= kill_at_) {
      // The grace is over: the same processes, and no others, are killed; the PTY is
      // then released so that whatever still holds it sees the hang-up.
      signal_shell(SIGKILL);
      if (foreground_ > 0) signal_group(foreground_, SIGKILL);
      life_ = Life::ended;
      return;
    }
    if (fds[1].revents & POLLIN) {
      t_.attention_.store(false, std::memory_order_release);
      uint64_t count;
      ssize_t ignored = ::read(t_.wake_.get(), &count, sizeof count);
      (void)ignored;
    }
    if (fds[2].revents) try_reap();
    maybe_send_tail();
    if (output_ != Output::held && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      read_output();
      if (life_ == Life::ended) return;
    } else if (output_ == Output::gathering && FlowClock::now() >= gather_until_) {
      hand_on();
    }
    // A hung-up master answers the write with its error instead of room for it.
    if (current_ && (fds[0].revents & (POLLOUT | POLLHUP | POLLERR))) write_input();
    else if (current_ && current_->bytes.empty()) answer(current_, std::nullopt);
  }

  // One read of up to 4 KiB into the chunk, or the end of the output.
  void read_output() {
    ssize_t n = ::read(t_.master_.get(), buffer_.data(), buffer_.size());
    if (n > 0) {
      t_.bytes_read_.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
      if (chunk_.empty()) chunk_started_ = FlowClock::now();
      decoder_.decode(std::string_view(buffer_.data(), static_cast<std::size_t>(n)), chunk_);
      ++chunk_reads_;
      output_ = Output::streaming;
      if (chunk_.size() >= kChunkTarget) hand_on();
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      life_ = Life::ended;
    } else if (!chunk_.empty() && chunk_reads_ > 1 && FlowClock::now() - chunk_started_ < kGatherLimit) {
      // Dry in the middle of a flood: the writer is likely to refill the PTY at once.
      output_ = Output::gathering;
      gather_until_ = std::min(FlowClock::now() + kGatherGap, chunk_started_ + kGatherLimit);
    } else {
      output_ = Output::waiting;
      hand_on();
    }
  }

  // The chunk read so far goes to the record and on as the mode says; the window may hold
  // the thread now.
  void hand_on() {
    if (output_ == Output::gathering) output_ = Output::waiting;
    chunk_reads_ = 0;
    if (chunk_.empty()) return;
    std::string text;
    text.swap(chunk_);
    chunk_.reserve(kChunkTarget + buffer_.size() + 4);
    modes_.feed(text);
    deliver(std::move(text));
  }

  // As much of the current write as the PTY takes now.
  void write_input() {
    for (;;) {
      std::size_t left = current_->bytes.size() - current_->written;
      if (left == 0) return answer(current_, std::nullopt);
      ssize_t w = ::write(t_.master_.get(), current_->bytes.data() + current_->written, left);
      if (w > 0) {
        current_->written += static_cast<std::size_t>(w);
        continue;
      }
      if (w < 0 && errno == EINTR) continue;
      if (w < 0 && errno == EAGAIN) return;
      // EIO: the terminal's other side is gone (the shell and everything that held it ended).
      if (w < 0 && errno != EIO) return answer(current_, errno_text(errno));
      return answer(current_, std::string(kPtyNotFound));
    }
  }

  // To the record, then to the page or into what is kept; nothing once a later spawn has
  // taken the id.
  void deliver(std::string text) {
    if (text.empty()) return;
    {
      std::lock_guard lock(t_.delivery_mutex_);
      if (!t_.delivering_) return;
      control_->session.append_tab_output(t_.id_, text);
      if (mode_ == OutputMode::shown) {
        // Counted before it goes, so an acknowledgement can never come first.
        if (t_.window_.delivered(utf16_length(text), life_ == Life::open)) output_ = Output::held;
        (void)events_.emit_text(output_event_, std::move(text));
        return;
      }
      kept_screen_.add(text);
      kept_tail_.add(text);
      t_.kept_dropped_.store(kept_screen_.dropped(), std::memory_order_relaxed);
    }
    maybe_send_tail();
  }

  // An event of this terminal that the page acknowledges (`units` of it), unless a later
  // spawn has taken the id; counted before it goes.
  void emit_counted(const std::string& event, nlohmann::json payload, uint64_t units, bool may_hold) {
    std::lock_guard lock(t_.delivery_mutex_);
    if (!t_.delivering_) return;
    if (t_.window_.delivered(units, may_hold)) output_ = Output::held;
    (void)events_.emit(event, std::move(payload));
  }

  // The terminal has ended: nothing more is written.
  void finish() {
    std::deque<WriteJob> left_over;
    bool superseded;
    {
      std::lock_guard lock(t_.mutex_);
      t_.ended_ = true;
      superseded = t_.superseded_;
      left_over.swap(t_.writes_);
    }
    const std::string refusal = kPtyNotFound;
    answer(current_, refusal);
    for (auto& job : left_over) answer(job, withdrawn(job) ? std::string(kWriteWithdrawn) : refusal);

    decoder_.finish(chunk_);
    hand_on();
    // A hidden tab's screen gets what it missed before the exit line.
    if (mode_ == OutputMode::parked) catch_up();
    ShellExit end;
    if (!superseded) {
      // A terminal replaced by a later spawn on its id leaves the id's record and events
      // to the new terminal.
      end.output = control_->session.output_tail(t_.id_, kShellExitOutputChars).value_or("");
      control_->session.remove_session_tab(t_.id_);
      (void)events_.emit(exit_event_, nullptr);
    }
    reap_before_leaving();
    end.exit_code = exit_code_;
    end.signal = exit_signal_;
    {
      std::lock_guard lock(t_.exit_mutex_);
      t_.exit_ = std::move(end);
    }
    t_.exit_cv_.notify_all();
  }

  void try_reap() {
    if (reaped_ || !t_.pidfd_.valid()) return;
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    int rc = waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(t_.pidfd_.get()), &info, WEXITED | WNOHANG);
    if ((rc == 0 && info.si_pid != 0) || (rc < 0 && errno == ECHILD)) reaped_ = true;
    if (rc == 0 && info.si_pid != 0) {
      if (info.si_code == CLD_EXITED) exit_code_ = info.si_status;
      else if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) exit_signal_ = info.si_status;
    }
  }
  void signal_shell(int sig) {
    if (reaped_) return;
    if (t_.pidfd_.valid())
      send_to_pidfd(t_.pidfd_.get(), sig);
    else
      ::kill(t_.pid_, sig);  // reaped only after the thread has stopped signalling
  }
  static void signal_group(pid_t group, int sig) {
    if (group > 1 && group != getpgrp()) ::kill(-group, sig);
  }

  void reap_before_leaving() {
    if (!t_.pidfd_.valid()) {
      // No process descriptor: a waiter of its own reaps the shell by its pid.
      pid_t pid = t_.pid_;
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
      pollfd p{t_.pidfd_.get(), POLLIN, 0};
      if (::poll(&p, 1, 2000) > 0) try_reap();
    }
    if (!reaped_) {
      // The shell lives on without its terminal; it is reaped whenever it ends.
      auto pidfd = std::make_shared<Fd>(std::move(t_.pidfd_));
      spawn_detached_thread([pidfd] {
        siginfo_t info;
        while (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd->get()), &info, WEXITED) < 0 &&
               errno == EINTR) {
        }
      });
      reaped_ = true;
    }
  }

  PtyInstance& t_;
  hm::host::EventSink& events_;
  std::shared_ptr<hm::control::ControlState> control_;
  const std::chrono::milliseconds grace_;
  const std::string output_event_;
  const std::string exit_event_;
  const std::string tail_event_;
  const std::string replay_event_;
  std::vector<char> buffer_;
  hm::text::Utf8StreamDecoder decoder_;

  OutputMode mode_ = OutputMode::shown;
  ScreenModes modes_;  // of all the output read so far
  KeptScreen kept_screen_;
  KeptTail kept_tail_;
  FlowClock::time_point next_tail_{};

  Life life_ = Life::open;
  Output output_ = Output::waiting;
  std::string chunk_;  // read, not handed on yet
  std::size_t chunk_reads_ = 0;
  FlowClock::time_point chunk_started_{};
  FlowClock::time_point gather_until_{};
  std::optional<WriteJob> current_;
  pid_t foreground_ = 0;
  std::chrono::steady_clock::time_point kill_at_;
  bool reaped_ = false;
  std::optional<int> exit_code_;    // the shell's, once reaped here
  std::optional<int> exit_signal_;
};

void PtyInstance::run(hm::host::EventSink& events, std::shared_ptr<hm::control::ControlState> control,
                      std::chrono::milliseconds grace) {
  TerminalThread(*this, events, std::move(control), grace).run();
}

}  // namespace hm::pty
