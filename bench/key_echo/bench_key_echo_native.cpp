// Key echo at the PTY: one "x" written to a real bash at its prompt through the
// terminal's own thread, timed until the echo arrives as an output event. The baseline
// for the page's key-to-screen figure (bench/key_echo/run.mjs).
//
//   bench_key_echo_native [keys=400]   (HOME should be an empty folder)
//   prints {"count":..,"medianUs":..,"p99Us":..,"maxUs":..}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control_state/control_state.h"
#include "host/event_sink.h"
#include "pty/pty_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

class EchoSink : public hm::host::EventSink {
 public:
  std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override {
    if (event.rfind("pty-output-", 0) != 0) return std::nullopt;
    const auto& text = payload.get_ref<const std::string&>();
    std::lock_guard lock(mutex_);
    xs_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), 'x'));
    ++chunks_;
    at_ = Clock::now();
    cv_.notify_all();
    return std::nullopt;
  }
  std::optional<std::string> emit_to(std::string_view, std::string_view event, nlohmann::json payload) override {
    return emit(event, std::move(payload));
  }
  std::size_t xs() {
    std::lock_guard lock(mutex_);
    return xs_;
  }
  std::size_t chunks() {
    std::lock_guard lock(mutex_);
    return chunks_;
  }
  // The time the count of echoed "x" first passed `seen`.
  std::optional<Clock::time_point> wait_x_above(std::size_t seen) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, std::chrono::seconds(10), [&] { return xs_ > seen; })) return std::nullopt;
    return at_;
  }
  // Waits until no output came for `quiet`.
  void wait_quiet(std::chrono::milliseconds quiet) {
    for (;;) {
      std::size_t before = chunks();
      std::this_thread::sleep_for(quiet);
      if (chunks() == before) return;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::size_t xs_ = 0;
  std::size_t chunks_ = 0;
  Clock::time_point at_{};
};

}  // namespace

int main(int argc, char** argv) {
  int keys = argc > 1 ? std::atoi(argv[1]) : 400;
  auto manager = std::make_shared<hm::pty::PtyManager>();
  auto control = std::make_shared<hm::control::ControlState>(nullptr, "/tmp", "token", "instance", manager);
  EchoSink sink;
  hm::pty::SpawnOptions options;
  options.shell = "/bin/bash";
  manager->spawn_pty_session(sink, control, 0, 120, 30, options);
  sink.wait_quiet(std::chrono::milliseconds(500));

  std::vector<double> us;
  for (int i = 0; i < keys; ++i) {
    if (i > 0 && i % 40 == 0) {
      // Ctrl+U empties the line so it never wraps.
      manager->queue_write(0, "\x15", [](std::optional<std::string>) {});
      sink.wait_quiet(std::chrono::milliseconds(30));
    }
    std::size_t seen = sink.xs();
    auto start = Clock::now();
    manager->queue_write(0, "x", [](std::optional<std::string>) {});
    auto echoed = sink.wait_x_above(seen);
    if (!echoed) {
      std::fprintf(stderr, "no echo for key %d\n", i);
      return 1;
    }
    us.push_back(std::chrono::duration<double, std::micro>(*echoed - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  manager->close_pty(0);
  while (manager->live_threads() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::sort(us.begin(), us.end());
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * (us.size() - 1) + 0.5))]; };
  std::printf("{\"count\":%zu,\"medianUs\":%.1f,\"p99Us\":%.1f,\"maxUs\":%.1f}\n", us.size(), at(0.5), at(0.99),
              us.back());
  return 0;
}
