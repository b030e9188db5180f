/*
 * Registers page commands that exercise the host's calls and events and time them. Synchronous
 * handlers return a value or throw CommandError, deferred ones keep a Responder and answer later,
 * and one is a coroutine. The timing commands share `marks`: bench_mark collects arrival times,
 * then bench_stats or bench_mark_spans turns them into figures and empties the list, so one run
 * must be read before the next starts. The flood timer also spans two commands:
 * test_emit_from_thread starts it and bench_flood_done reads it.
 */
#include "main/test_commands.h"

#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "host/app.h"
#include "host/desktop_scheme.h"

#include "pty/pty_manager.h"
#include "runtime/runtime.h"

namespace hm::app {

namespace {

using hm::host::Call;
using hm::host::CommandError;
using hm::host::Responder;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Marks {
  // Guards both fields below: the flood start is written from a worker thread, while other
  // commands read and write from their own handlers.
  std::mutex mutex;
  std::vector<Clock::time_point> arrivals;
  Clock::time_point flood_start;
} marks;

// Takes the samples by value because it sorts them. An empty set answers only {"count": 0}, so a
// reader must check the count before using the other keys.
json percentiles(std::vector<double> us) {
  if (us.empty()) return json{{"count", 0}};
  std::sort(us.begin(), us.end());
  // Picks the nearest rank without interpolating; adding 0.5 before the cast rounds to the closest
  // index. With 100 samples, p99 is 0.99 * 99 + 0.5 = 98.51, index 98, and the median is 0.5 * 99
  // + 0.5 = 50, index 50.
  auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * (us.size() - 1) + 0.5))]; };
  return json{{"count", us.size()}, {"medianUs", at(0.5)}, {"p99Us", at(0.99)}, {"maxUs", us.back()}};
}

hm::host::App& gtk_app(const Call& call) {
  // A null call.app also casts to null, so both a missing handle and a host that is not
  // hm::host::App end in the same error.
  auto* app = dynamic_cast<hm::host::App*>(call.app);
  if (!app) throw CommandError("not running in the application");
  return *app;
}

// 1-byte ping-pong over a TCP connection on 127.0.0.1, both ends in this process.
json socket_round_trips(unsigned count) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port was left at 0, so the kernel chooses a free one; getsockname then writes it back into
  // addr, which the client connects to below. Listening before the echo thread starts lets the
  // connect succeed even if accept has not been reached yet.
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(listener);
    throw CommandError("loopback socket set-up failed");
  }
  std::thread echo([listener] {
    int peer = accept(listener, nullptr, nullptr);
    int one = 1;
    // Both ends turn off Nagle's algorithm, so no single-byte write is held back waiting for an
    // acknowledgement and distorting the timings.
    setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char c;
    // Ends when the client closes its socket and read returns 0; the join at the end of the
    // function relies on that.
    while (read(peer, &c, 1) == 1) {
      if (write(peer, &c, 1) != 1) break;
    }
    close(peer);
  });
  int client = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(client);
    // The echo thread may still be blocked in accept; on Linux the shutdown wakes it with an
    // error, and its reads on the failed descriptor then end the loop. It must be joined before
    // the throw, since destroying a joinable std::thread terminates the process.
    shutdown(listener, SHUT_RDWR);
    close(listener);
    echo.join();
    throw CommandError("loopback connect failed");
  }
  std::vector<double> us;
  us.reserve(count);
  char c = 'x';
  for (unsigned i = 0; i < count; ++i) {
    auto t0 = Clock::now();
    // A failed write or read ends the run early, so the reported count can be lower than the one
    // asked for.
    if (write(client, &c, 1) != 1 || read(client, &c, 1) != 1) break;
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  // The client must close before the join: that is what gives the echo thread its end of stream.
  // The listener goes last.
  close(client);
  echo.join();
  close(listener);
  return percentiles(std::move(us));
}

}  // namespace

void register_test_commands(hm::host::CommandTable& table) {
  table.add_sync("test_echo", [](const Call& call) {
    json out;
    out["n"] = call.u32("n");
    out["port"] = call.u16("port");
    out["s"] = call.text("s");
    auto opt = call.text_or_null("opt");
    // Absent optional arguments are answered as explicit nulls, so the keys are present in every
    // answer.
    out["opt"] = opt ? json(*opt) : json(nullptr);
    out["flag"] = call.boolean("flag");
    auto extra = call.json_or_null("extra");
    out["extra"] = extra ? *extra : json(nullptr);
    out["window"] = call.window_label;
    return out;
  });

  table.add_sync("test_emit", [](const Call& call) -> json {
    auto label = call.text_or_null("label");
    auto event = call.text("event");
    // A missing payload is sent as JSON null. With a label the event goes to that window only,
    // otherwise through the general emit.
    auto payload = call.json_or_null("payload").value_or(nullptr);
    auto error = label ? call.app->events().emit_to(*label, event, payload) : call.app->events().emit(event, payload);
    if (error) throw CommandError(*error);
    return nullptr;
  });

  // Emits `count` events {seq, text} from a new thread; answers with the count when done.
  // `mixed`: every other event is a text event (emit_text) "<seq> text", every tenth of those
  // with a NUL in it ("<seq>\0nul").
  table.add_deferred("test_emit_from_thread", [](const Call& call, Responder responder) {
    std::string event = call.text("event");
    uint32_t count = call.u32("count");
    uint32_t bytes = call.u32("bytes");
    auto label = call.text_or_null("label");
    bool flood = call.bool_or_null("flood").value_or(false);
    bool mixed = call.bool_or_null("mixed").value_or(false);
    auto* app = call.app;
    // The lambda copies the arguments and the responder because the handler returns, and its
    // `call` reference may end, before the detached thread has finished.
    std::thread([=] {
      std::string text(bytes, 'x');
      // The clock starts before the first event is made, so the flood time covers producing the
      // events as well as delivering them.
      if (flood) {
        std::lock_guard lock(marks.mutex);
        marks.flood_start = Clock::now();
      }
      for (uint32_t i = 0; i < count; ++i) {
        if (mixed && i % 2 == 1) {
          // i = 1, 21, 41 get the NUL body; the other odd numbers get " text". The explicit length
          // 4 is needed because a std::string built from the bare literal would stop at its
          // leading NUL and be empty.
          std::string body = std::to_string(i) + (i % 20 == 1 ? std::string("\0nul", 4) : std::string(" text"));
          if (auto error = app->events().emit_text(event, std::move(body))) {
            responder.fail(*error);
            return;
          }
          continue;
        }
        // A flood sends the bare text, without a sequence number, which keeps the JSON around each
        // event small.
        json payload = flood ? json(text) : json{{"seq", i}, {"text", text}};
        auto error = label ? app->events().emit_to(*label, event, std::move(payload))
                           : app->events().emit(event, std::move(payload));
        if (error) {
          // The first failed send ends the loop with an error as the answer, so the responder is
          // used once on each path.
          responder.fail(*error);
          return;
        }
      }
      responder.ok(count);
    }).detach();
  });

  table.add_deferred("test_deferred", [](const Call& call, Responder responder) {
    auto value = call.json_or_null("value").value_or(nullptr);
    uint32_t delay = call.u32("delayMs");
    // Taken in the handler, before the thread starts, so that fromWorker compares the answering
    // thread with the one that received the call.
    auto main_id = std::this_thread::get_id();
    std::thread([=] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      responder.ok(json{{"value", value}, {"fromWorker", std::this_thread::get_id() != main_id}});
    }).detach();
  });

  // Drops its responder on a worker thread without answering.
  table.add_deferred("test_no_answer", [](const Call&, Responder responder) {
    // Assigning an empty Responder releases the moved-in one on the worker thread; the lambda is
    // mutable because a captured copy is const otherwise.
    std::thread([r = std::move(responder)]() mutable { r = Responder(); }).detach();
  });

  table.add_async("test_async", [](const Call& call) -> boost::asio::awaitable<json> {
    // Read before the first suspension, so nothing is taken from `call` after the coroutine
    // resumes. The 5 ms timer makes it really suspend instead of finishing in one go.
    auto value = call.json_or_null("value").value_or(nullptr);
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, std::chrono::milliseconds(5));
    co_await timer.async_wait(boost::asio::use_awaitable);
    co_return json{{"value", value}};
  });

  // Stands in for the desktop flipping its light/dark preference: the same path a portal or GSettings change takes.
  table.add_sync("test_set_desktop_color_scheme", [](const Call& call) -> json {
    auto scheme = hm::host::scheme_from_name(call.text("scheme"));
    if (!scheme) throw CommandError("scheme must be \"dark\", \"light\" or \"default\"");
    hm::host::apply_desktop_scheme(*scheme);
    // Reads the scheme back from the host instead of repeating the argument, so the answer shows
    // what took effect.
    return json{{"scheme", hm::host::scheme_name(hm::host::current_desktop_scheme())},
                {"source", hm::host::desktop_scheme_source()}};
  });
  table.add_sync("test_fail", [](const Call& call) -> json { throw CommandError(call.text("message")); });

  // Benchmarks: the page calls bench_mark in an awaited loop; the gaps between arrivals
  // are the round trips.
  table.add_sync("bench_mark", [](const Call&) -> json {
    std::lock_guard lock(marks.mutex);
    marks.arrivals.push_back(Clock::now());
    return nullptr;
  });
  table.add_sync("bench_stats", [](const Call&) -> json {
    std::lock_guard lock(marks.mutex);
    std::vector<double> us;
    // Each gap is measured from the previous arrival, so n marks give n - 1 samples; none or one
    // gives an empty set.
    for (size_t i = 1; i < marks.arrivals.size(); ++i)
      us.push_back(std::chrono::duration<double, std::micro>(marks.arrivals[i] - marks.arrivals[i - 1]).count());
    marks.arrivals.clear();
    return percentiles(std::move(us));
  });
  // Marks taken in pairs (before, after): the spans between the two of each pair.
  table.add_sync("bench_mark_spans", [](const Call&) -> json {
    std::lock_guard lock(marks.mutex);
    std::vector<double> us;
    // Steps by two, so the time between pairs is left out: four marks give the spans 0 to 1 and 2
    // to 3. An unpaired last mark is ignored and cleared with the rest.
    for (size_t i = 1; i < marks.arrivals.size(); i += 2)
      us.push_back(std::chrono::duration<double, std::micro>(marks.arrivals[i] - marks.arrivals[i - 1]).count());
    marks.arrivals.clear();
    return percentiles(std::move(us));
  });
  table.add_deferred("bench_socket_rtt", [](const Call& call, Responder responder) {
    uint32_t count = call.u32("count");
    // The round trips block, so they run away from the calling thread. The catch is needed because
    // an exception leaving a thread function would terminate the process.
    std::thread([=] {
      try {
        responder.ok(socket_round_trips(count));
      } catch (const std::exception& e) {
        responder.fail(e.what());
      }
    }).detach();
  });
  table.add_sync("bench_set_batching", [](const Call& call) -> json {
    gtk_app(call).set_event_batching(call.boolean("on"));
    return nullptr;
  });
  // One page call carrying `events` 4 KiB events; answers the milliseconds it took.
  table.add_deferred("bench_probe_delivery", [](const Call& call, Responder responder) {
    uint32_t events = call.u32("events");
    bool script = call.boolean("script");
    // Built by hand as JSON: each item is an [event, payload] array and the batch is an array of
    // items, so two events give [item,item] and zero give [].
    std::string item = "[\"bench:probe\",\"" + std::string(4096, 'x') + "\"]";
    std::string batch = "[";
    for (uint32_t i = 0; i < events; ++i) {
      if (i) batch += ',';
      batch += item;
    }
    batch += ']';
    gtk_app(call).probe_delivery(call.window_label, std::move(batch), script,
                                 [responder](double ms) { responder.ok(ms); });
  });
  table.add_sync("bench_flood_done", [](const Call&) -> json {
    std::lock_guard lock(marks.mutex);
    // Only meaningful after a test_emit_from_thread call with flood set, which stores the starting
    // time.
    return std::chrono::duration<double, std::milli>(Clock::now() - marks.flood_start).count();
  });
  // How a terminal's output has flowed: bytes read, the acknowledgement window's counts.
  table.add_sync("test_pty_output_flow", [](const Call& call) -> json {
    auto flow = call.state<hm::pty::PtyManager>("state")->output_flow(call.u32("id"));
    if (!flow) throw CommandError(hm::pty::kPtyNotFound);
    const auto& w = flow->window;
    return json{{"bytesRead", flow->bytes_read},
                {"delivered", w.delivered},
                {"acknowledged", w.acknowledged},
                {"unacknowledged", w.unacknowledged},
                {"held", w.held},
                {"holds", w.holds},
                {"writeOffs", w.write_offs},
                {"mode", hm::pty::output_mode_name(flow->mode)},
                {"consumer", flow->consumer},
                {"keptDropped", flow->kept_dropped}};
  });
  table.add_sync("bench_startup", [](const Call& call) -> json {
    auto times = gtk_app(call).startup_times();
    // Until the first page script has run there is no end point to measure, so the answer is null.
    if (!times.first_page_script) return nullptr;
    return std::chrono::duration<double, std::milli>(*times.first_page_script - times.process_start).count();
  });
}

}  // namespace hm::app
