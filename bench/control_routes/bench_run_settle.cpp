// The run route's settle latency on a real shell: N runs of `echo hi` with intervalMs 10
// (quietMs 1200, the default), each measured as the moment the answer arrived minus the
// moment the quiet window was first complete (the tab's last change, lastUpdatedAtMs of the
// answer, plus quietMs), both on the wall clock in milliseconds. The round trip of
// GET /v1/status in the same run is the floor any answer pays.
//
//   bench_run_settle [runs=50] [intervalMs=10] [quietMs=1200]

#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "control_api/http_client.h"
#include "control_state/tab_records.h"
#include "headless_host.h"

namespace {

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[i];
}

double now_epoch_ms_fine() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const int interval = argc > 2 ? std::atoi(argv[2]) : 10;
  const int quiet = argc > 3 ? std::atoi(argv[3]) : 1200;
  std::string pattern = (std::filesystem::temp_directory_path() / "hm-bench-run-XXXXXX").string();
  const std::filesystem::path home = mkdtemp(pattern.data());
  {
    hm::headless::HeadlessHost host({home, {}});
    auto tab = host.main_window().create_tab("bench", "/bin/bash");
    const auto port = host.server().port;
    const std::string auth = "Authorization: Bearer " + host.control_state()->auth_token();
    for (int i = 0; i < 500 && host.control_state()->session.output(tab.pty_id).value_or("").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));

    std::vector<double> status_ms;
    for (int i = 0; i < 50; ++i) {
      double t0 = now_epoch_ms_fine();
      hm::test::http_request(port, "GET", "/v1/status", {auth});
      status_ms.push_back(now_epoch_ms_fine() - t0);
    }

    const std::string body = "{\"text\":\"echo hi\",\"intervalMs\":" + std::to_string(interval) +
                             ",\"quietMs\":" + std::to_string(quiet) + ",\"maxWaitMs\":60000}";
    std::vector<double> lag;
    for (int i = 0; i < runs; ++i) {
      auto res = hm::test::http_request(port, "POST", "/v1/tabs/bench/run", {auth, "Content-Type: application/json"},
                                        &body);
      const double answered = now_epoch_ms_fine();
      auto answer = nlohmann::json::parse(res.body);
      if (answer.value("completionReason", "") != "quiet") {
        std::fprintf(stderr, "run %d did not settle: %s\n", i, res.body.c_str());
        return 1;
      }
      const double complete = answer["tab"]["lastUpdatedAtMs"].get<double>() + quiet;
      lag.push_back(answered - complete);
    }
    std::printf("run settle lag over %d runs of `echo hi` (intervalMs %d, quietMs %d), ms after the quiet window was first complete:\n",
                runs, interval, quiet);
    std::printf("  median %.1f  p90 %.1f  min %.1f  max %.1f\n", percentile(lag, 0.5), percentile(lag, 0.9),
                *std::min_element(lag.begin(), lag.end()), *std::max_element(lag.begin(), lag.end()));
    const double floor = percentile(status_ms, 0.5);
    std::printf("baseline: GET /v1/status round trip median %.2f ms; median lag / (intervalMs + baseline) = %.2f\n", floor,
                percentile(lag, 0.5) / (interval + floor));
  }
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return 0;
}
