// Terminal output throughput: `cat` of a large file through a real PTY into the
// terminal's thread (decoding, the control record, the event queue), against a bare
// 4 KiB read loop on the same kind of PTY in the same run.
//
//   bench_pty_throughput [megabytes=256] [rounds=3]

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "control_state/control_state.h"
#include "host/event_sink.h"
#include "pty/child.h"
#include "pty/pty_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

// An event queue like the bridge's: events are kept until the end, then dropped. Each chunk
// is acknowledged at once, as by a page that takes everything in (the window holds a
// terminal whose output nobody acknowledges).
class QueueSink : public hm::host::EventSink {
 public:
  // With `keep` false an event is only counted and its payload freed inside emit; with it true the
  // payloads stay until reset, so the two kinds of run differ by the queue's cost.
  explicit QueueSink(bool keep) : keep_(keep) {}
  // Set this before the session starts, since emit reads it on the delivering thread. It is called
  // with mutex_ held, so the callback must not call back into this sink: the mutex is not
  // recursive and the thread would block on itself.
  std::function<void(uint64_t units)> acknowledge;
  // Any event that is not an exit is taken as output, and its payload must then be a JSON string,
  // because get_ref throws on another type.
  std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override {
    std::lock_guard lock(mutex_);
    if (event.rfind("pty-exit-", 0) == 0) {
      // The lock is held until emit returns, so the thread in wait_exit wakes only after this
      // event has been queued and counted too.
      exited_ = true;
      cv_.notify_all();
    } else {
      const auto& text = payload.get_ref<const std::string&>();
      bytes_ += text.size();
      // Two measures of the same text: bytes_ grows by UTF-8 bytes, the acknowledgement by UTF-16
      // units. The rocket in the input adds 4 to bytes_ but acknowledges 2.
      if (acknowledge) acknowledge(hm::pty::utf16_length(text));
    }
    // This has to come after the last use of `text`, which refers into the payload moved away
    // here.
    if (keep_) queue_.push_back({std::string(event), std::move(payload)});
    ++count_;
    return std::nullopt;
  }
  std::optional<std::string> emit_to(std::string_view, std::string_view event, nlohmann::json payload) override {
    return emit(event, std::move(payload));
  }
  void wait_exit() {
    std::unique_lock lock(mutex_);
    // The predicate covers an exit that arrived before this call: the flag is already set and the
    // wait returns at once.
    cv_.wait(lock, [&] { return exited_; });
  }
  std::size_t bytes() {
    std::lock_guard lock(mutex_);
    return bytes_;
  }
  std::size_t events() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  // Drops the kept events and asks for their memory back; through_terminal calls it once the clock
  // has been read, so freeing the queue is not part of the measured time.
  void reset() {
    std::lock_guard lock(mutex_);
    queue_.clear();
    queue_.shrink_to_fit();
    exited_ = false;
    bytes_ = 0;
    count_ = 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::pair<std::string, nlohmann::json>> queue_;
  bool keep_;
  bool exited_ = false;
  std::size_t bytes_ = 0;
  std::size_t count_ = 0;
};

// Text like a busy terminal's: lines of mixed length, mostly ASCII, some UTF-8.
void write_input(const std::filesystem::path& path, std::size_t bytes) {
  // The fixed seed gives the same text on each run, so figures for the same size can be compared.
  std::mt19937 rng(42);
  const std::vector<std::string> words = {"build", "error:", "warning", "ok", "src/main.cpp:42", "\xC3\xA9t\xC3\xA9",
                                          "\xE2\x9C\x93", "0x7ffd", "[100%]", "\xF0\x9F\x9A\x80", "linking", "--"};
  std::string block;
  block.reserve(1 << 20);
  std::ofstream out(path, std::ios::binary);
  std::size_t written = 0;
  while (written < bytes) {
    block.clear();
    // Whole lines are added until the block reaches 1 MiB, so it usually ends a little above that.
    while (block.size() < (1 << 20)) {
      int n = 1 + static_cast<int>(rng() % 14);
      for (int i = 0; i < n; ++i) {
        block += words[rng() % words.size()];
        block += ' ';
      }
      block += '\n';
    }
    // The last block is cut to reach exactly `bytes`, which may split a line or even a UTF-8
    // sequence at the end of the file.
    std::size_t take = std::min(block.size(), bytes - written);
    out.write(block.data(), static_cast<std::streamsize>(take));
    written += take;
  }
}

// Each call of through_terminal or bare_read_loop overwrites its own counter, so main prints
// averages from the last run and not from the median one.
std::size_t last_events = 0;
std::size_t last_reads = 0;

std::vector<std::string> cat_argv(const std::filesystem::path& file) {
  // The path stands in single quotes, so spaces in it are fine but it must not contain a single
  // quote itself.
  return {"/bin/sh", "-lc", "cat '" + file.string() + "'"};
}

// Baseline: the same command on a PTY of the same kind, read 4 KiB at a time.
double bare_read_loop(const std::filesystem::path& file, std::size_t& bytes_out) {
  hm::pty::PtyPair pair = hm::pty::open_pty_pair(120, 40);
  hm::pty::ChildSpec spec;
  spec.path = "/bin/sh";
  spec.argv = cat_argv(file);
  spec.env = hm::pty::shell_environment();
  spec.cwd.assign(1, '/');
  // The clock starts before the child does, so the shell's start-up counts here as the session's
  // does in through_terminal.
  auto start = Clock::now();
  hm::pty::Child child = hm::pty::start_child(spec, pair.slave.get());
  // The parent's copy of the slave must be closed before reading. While it is open the terminal
  // still has a user, and the read after the child's last byte would block forever.
  pair.slave.reset();
  std::vector<char> buf(4096);
  std::size_t total = 0;
  std::size_t reads = 0;
  for (;;) {
    ssize_t n = read(pair.master.get(), buf.data(), buf.size());
    if (n > 0) {
      total += static_cast<std::size_t>(n);
      ++reads;
      continue;
    }
    // Only an interrupted read is tried again. Anything else ends the loop, including the EIO that
    // Linux returns on the master once the last slave is closed.
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  double secs = std::chrono::duration<double>(Clock::now() - start).count();
  int status;
  // Reaps the child after the time was taken, so no zombie is left behind between rounds.
  waitpid(child.pid, &status, 0);
  bytes_out = total;
  last_reads = reads;
  return secs;
}

double through_terminal(const std::filesystem::path& file, std::size_t& bytes_out, bool keep_events) {
  auto manager = std::make_shared<hm::pty::PtyManager>();
  auto control = std::make_shared<hm::control::ControlState>(nullptr, "/tmp", "token", "instance", manager);
  QueueSink sink(keep_events);
  // The 0 is the same id given to spawn_pty_session and close_pty below; the three must agree for
  // the acknowledgement to reach this session.
  sink.acknowledge = [&manager](uint64_t units) { manager->acknowledge_output(0, units); };
  hm::pty::SpawnOptions options;
  options.shell = "cat '" + file.string() + "'";
  options.cwd = std::string(1, '/');
  auto start = Clock::now();
  manager->spawn_pty_session(sink, control, 0, 120, 40, options);
  // Returns on the exit event, so the time runs from before the spawn until the output has gone
  // through the sink.
  sink.wait_exit();
  double secs = std::chrono::duration<double>(Clock::now() - start).count();
  bytes_out = sink.bytes();
  last_events = sink.events();
  // The sink and the manager captured by its callback are locals, so the function waits for the
  // terminal's threads to end before it leaves their scope.
  manager->close_pty(0);
  while (manager->live_threads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sink.reset();
  return secs;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  std::string tmpl = (std::filesystem::temp_directory_path() / "hm-bench-pty-XXXXXX").string();
  std::filesystem::path dir = mkdtemp(tmpl.data());
  std::filesystem::path file = dir / "input.txt";
  // The shift turns MiB into bytes: 256 << 20 is 268435456.
  write_input(file, megabytes << 20);

  std::vector<double> bare, ours, dropped;
  std::size_t bare_bytes = 0, our_bytes = 0, dropped_bytes = 0;
  // The three variants take turns within a round, so a slow change in the machine's load falls on
  // all of them and not on one.
  for (int r = 0; r < rounds; ++r) {
    bare.push_back(bare_read_loop(file, bare_bytes));
    ours.push_back(through_terminal(file, our_bytes, true));
    dropped.push_back(through_terminal(file, dropped_bytes, false));
  }
  std::filesystem::remove_all(dir);

  std::sort(bare.begin(), bare.end());
  std::sort(ours.begin(), ours.end());
  std::sort(dropped.begin(), dropped.end());
  // The middle of the sorted times: index 1 of 3 rounds, and the upper of the two middle ones,
  // index 2, of 4.
  double dropped_s = dropped[dropped.size() / 2];
  double bare_s = bare[bare.size() / 2], our_s = ours[ours.size() / 2];
  // Rates are in decimal megabytes of what came out of the PTY, not of the file, which is smaller
  // because each line end grows by a byte on the way.
  double bare_mbs = bare_bytes / bare_s / 1e6, our_mbs = our_bytes / our_s / 1e6;
  std::printf("input %zu MiB, output through the PTY %.1f MB (line ends become CR LF), median of %d rounds\n",
              megabytes, bare_bytes / 1e6, rounds);
  std::printf("bare 4 KiB read loop:            %7.1f MB/s  (%.3f s)\n", bare_mbs, bare_s);
  std::printf("terminal thread, record, events: %7.1f MB/s  (%.3f s, %.1f MB of decoded text)\n", our_mbs, our_s,
              our_bytes / 1e6);
  std::printf("(same, events dropped at once:  %7.1f MB/s, for the queue's share)\n", dropped_bytes / dropped_s / 1e6);
  std::printf("average read: bare %.0f bytes, terminal %.0f bytes\n", bare_bytes / double(last_reads),
              our_bytes / double(last_events));
  // Below 1 the terminal is slower than the bare loop; 0.50 means it moves half as many bytes per
  // second.
  std::printf("ratio terminal / bare:           %7.2f\n", our_mbs / bare_mbs);
  return 0;
}
