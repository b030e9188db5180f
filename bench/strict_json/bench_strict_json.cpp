// Time to read a 2 MiB request body with the strict reader, beside nlohmann/json parsing the same
// body in the same run (median and best of the runs). Two bodies: a send request whose text is one
// 2 MiB string (escapes and non-ASCII included), and a tab sync with many small records.
//
//   bench_strict_json [runs]   (default 30)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "strict_json/strict_json.h"

namespace sj = hm::strict_json;
using nlohmann::json;

namespace {

constexpr size_t kBody = 2 * 1024 * 1024;

struct Send {
  // Optional members may be missing from a body: text_body sends no payloadBase64, and bench would
  // exit if the reader refused that.
  std::optional<std::string> text, payload_base64, delivery;
  std::optional<uint64_t> delay_ms;
  bool enter = false;
};
struct TabItem {
  std::string tab_id;
  uint32_t pty_id = 0;
  std::string title, shell;
};
struct Sync {
  std::vector<TabItem> tabs;
  std::optional<std::string> active_tab_id;
};

const sj::Type<Send>& send_type() {
  // Built on the first call and kept. main makes that call while preparing bench's arguments, so
  // building the description is never timed.
  static const sj::Type<Send> t = sj::record<Send>("ControlSendRequest")
                                       .field("text", &Send::text)
                                       .field("payloadBase64", &Send::payload_base64)
                                       .field("delivery", &Send::delivery)
                                       .field("delayMs", &Send::delay_ms)
                                       .field_or("enter", &Send::enter, false);
  return t;
}
const sj::Type<Sync>& sync_type() {
  static const sj::Type<TabItem> item = sj::record<TabItem>("ControlTabSyncItem")
                                            .field("tabId", &TabItem::tab_id)
                                            .field("ptyId", &TabItem::pty_id)
                                            .field("title", &TabItem::title)
                                            .field("shell", &TabItem::shell);
  static const sj::Type<Sync> t =
      sj::record<Sync>("ControlSyncPayload").field("tabs", &Sync::tabs, sj::array(item)).field("activeTabId", &Sync::active_tab_id);
  return t;
}

std::string text_body() {
  const std::string line = "echo \"build ok\" && ls -la /tmp\t\u00e9t\u00e9 \u2714\n";
  // dump() adds two quotes around the string, hence the 2. The line is 41 bytes of UTF-8; its two
  // quotes, tab and newline each gain a backslash, which makes 45. Non-ASCII characters stay as
  // they are.
  const size_t escaped = json(line).dump().size() - 2;  // the line as it stands in the body
  std::string text;
  // The 100 bytes leave room for the other fields, which take 54 with the empty text's quotes. The
  // loop stops at 46601 lines, or 2097045 escaped bytes, so the body is 2097099 bytes, 53 under
  // kBody.
  for (size_t size = 0; size + escaped < kBody - 100; size += escaped) text += line;
  return json({{"text", text}, {"delivery", "raw"}, {"delayMs", 14}, {"enter", true}}).dump();
}

std::string sync_body() {
  // Items are added while the body stays within the limit; each item's own size is known.
  json tabs = json::array();
  // Starts from the size of the body with no tabs, so only the items remain to be added.
  size_t size = json({{"tabs", json::array()}, {"activeTabId", "tab-3"}}).dump().size();
  for (uint32_t i = 0;; ++i) {
    json item = {{"tabId", "tab-" + std::to_string(i)}, {"ptyId", i}, {"title", "zsh: ~/src/project " + std::to_string(i)}, {"shell", "/usr/bin/zsh"}};
    // A comma is counted for each item although the last has none, so the finished body is one
    // byte smaller than `size` and cannot pass kBody.
    size_t more = item.dump().size() + 1;  // and its comma
    if (size + more > kBody) break;
    size += more;
    tabs.push_back(std::move(item));
  }
  return json({{"tabs", tabs}, {"activeTabId", "tab-3"}}).dump();
}

struct Timing {
  double median, best;
};

// Needs at least one run, since it takes the front and the middle of the list; main raises a
// smaller number to 1. With 30 runs the median is the 16th smallest time.
template <typename F>
Timing time_ms(int runs, F f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.front()};
}

template <typename T>
void bench(const char* name, const std::string& body, const sj::Type<T>& type, int runs) {
  // Adds up something from each result so that the compiler cannot drop the timed work as unused;
  // the comparison at the end is what makes the sum count.
  size_t sink = 0;
  // Warm up and check both read the body.
  if (!sj::read(type, body)) {
    // Reads the body a second time to get at the error, as the first result was not kept.
    std::fprintf(stderr, "%s: strict reader failed: %s\n", name, sj::read(type, body).error().text().c_str());
    std::exit(1);
  }
  Timing ours = time_ms(runs, [&] { sink += sj::read(type, body).ok(); });
  // Builds a generic value without a record type, which is the closest match to what nlohmann's
  // parse does in the next measurement.
  Timing any = time_ms(runs, [&] { sink += sj::parse(body)->size(); });
  Timing nl = time_ms(runs, [&] { sink += json::parse(body).size(); });
  // Covers both steps, parsing with nlohmann and then filling the record, so it compares with the
  // first row, which reaches the same record straight from the text.
  Timing nl_then = time_ms(runs, [&] { sink += sj::from_value(type, json::parse(body)).ok(); });
  double mib = static_cast<double>(body.size()) / (1024.0 * 1024.0);
  std::printf("%s (%.2f MiB, %d runs; median, best):\n", name, mib, runs);
  auto row = [&](const char* what, Timing t) {
    // The median is in milliseconds, so it is divided by 1000 first: 2 MiB in 4 ms gives 500
    // MiB/s.
    std::printf("  %-28s %8.2f ms %8.2f ms  %7.1f MiB/s\n", what, t.median, t.best, mib / (t.median / 1000));
  };
  row("strict record reader", ours);
  row("strict reader, any value", any);
  row("nlohmann::json::parse", nl);
  row("nlohmann parse + from_value", nl_then);
  // A ratio below 1 means the strict reader was faster than nlohmann's parse.
  std::printf("  strict record reader / nlohmann parse: %.2f (median), %.2f (best)\n", ours.median / nl.median, ours.best / nl.best);
  if (sink == 42) std::printf(" ");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 30;
  // atoi gives 0 for text that is not a number, so such an argument also ends up as one run.
  if (runs < 1) runs = 1;
  bench("send body, one 2 MiB text", text_body(), send_type(), runs);
  bench("sync body, many tab records", sync_body(), sync_type(), runs);
  return 0;
}
