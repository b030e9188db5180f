// Control clients that go away or never speak, against real shells: a departed client's
// work ends (slow typing, the run's wait, a write stuck in a terminal's queue) and its
// socket is closed; thousands of idle sockets leave the API, terminals and saves working.

#include <dirent.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <fstream>

#include "atomic_file/atomic_file.h"
#include "test_support.h"

namespace hm::headless::test {
namespace {

using namespace std::chrono_literals;

class DepartedClient : public HeadlessTest {
 protected:
  std::string output(uint32_t pty) { return host->control_state()->session.output(pty).value_or(""); }
  bool wait_output(uint32_t pty, const std::string& needle, std::chrono::milliseconds limit = 10s) {
    bool found = wait_until([&] { return output(pty).find(needle) != std::string::npos; }, limit);
    if (!found) ADD_FAILURE() << "no \"" << needle << "\" in:\n" << output(pty);
    return found;
  }
  // Sends a POST on a connection of its own and closes it `after` later, unanswered.
  void post_and_leave(const std::string& target, const std::string& body, std::chrono::milliseconds after) {
    hm::test::HttpConnection connection(host->server().port);
    connection.send_raw("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth() +
                        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\n\r\n" + body);
    std::this_thread::sleep_for(after);
  }
  int close_wait() { return hm::test::close_wait_count(host->server().port); }
  size_t telemetry_named(const std::string& name) {
    host->main_window().drain();
    size_t n = 0;
    for (const auto& e : host->main_window().telemetry())
      if (e["name"] == name) ++n;
    return n;
  }
};

TEST(CloseWaitProbe, SeesASocketWhosePeerLeft) {
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof addr;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const uint16_t port = ntohs(addr.sin_port);
  int accepted;
  {
    hm::test::HttpConnection client(port);
    accepted = ::accept(listener, nullptr, nullptr);
  }
  EXPECT_TRUE(wait_until([&] { return hm::test::close_wait_count(port) == 1; }, 2s));
  ::close(accepted);
  EXPECT_TRUE(wait_until([&] { return hm::test::close_wait_count(port) == 0; }, 2s));
  ::close(listener);
}

// Today's fault: the command was typed to the end and ran. Now typing stops before the
// next character once the client is gone, its Enter is never sent, and nothing is answered.
TEST_F(DepartedClient, ASlowTypedCommandOfALeavingClientNeverRuns) {
  auto tab = host->main_window().create_tab("work", "/bin/bash");
  ASSERT_TRUE(wait_until([&] { return !output(tab.pty_id).empty(); }));
  for (const std::string route : {"send", "run"}) {
    SCOPED_TRACE(route);
    const std::string command = "touch ran-by-" + route;  // the shell starts in HOME
    const std::string body = R"({"text":")" + command + R"(","enter":true,"delivery":"slow-typed","delayMs":40})";
    const std::string input_before = host->control_state()->session.summary(tab.pty_id)->last_input;
    post_and_leave("/v1/tabs/work/" + route, body, 150ms);
    // Longer than the whole command would take to type.
    std::this_thread::sleep_for(std::chrono::milliseconds(40 * command.size() + 400));
    EXPECT_FALSE(std::filesystem::exists(home.path / ("ran-by-" + route))) << "the command ran";
    EXPECT_EQ(output(tab.pty_id).find(command), std::string::npos) << "typed to the end";
    EXPECT_EQ(host->control_state()->session.summary(tab.pty_id)->last_input, input_before) << "recorded as sent";
    EXPECT_TRUE(wait_until([&] { return close_wait() == 0; }, 2s)) << "the server kept the socket";
    // The half-typed line is dropped before the next round.
    ASSERT_EQ(api_post("/v1/tabs/work/key", R"({"key":"ctrl+c"})").status, 200);
  }
  EXPECT_EQ(telemetry_named("control_cli_send"), 0u);
  EXPECT_EQ(telemetry_named("control_cli_run"), 0u);
}

TEST_F(DepartedClient, TheRunsWaitEndsWithItsClient) {
  auto tab = host->main_window().create_tab("work", "/bin/bash");
  ASSERT_TRUE(wait_until([&] { return !output(tab.pty_id).empty(); }));
  post_and_leave("/v1/tabs/work/run", R"({"text":"echo =$((6*7))=","quietMs":60000,"maxWaitMs":60000})", 100ms);
  ASSERT_TRUE(wait_output(tab.pty_id, "=42="));
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(wait_until([&] { return close_wait() == 0; }, 3s)) << "the run still waits for its client";
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 3s);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(telemetry_named("control_cli_run"), 0u);
  // The server goes on serving.
  EXPECT_EQ(api_get("/v1/status").status, 200);
}

// A terminal that reads nothing for a while: a paste queued for it is dropped when its
// client leaves, so the terminal, once it reads again, gets only what was written by then.
TEST_F(DepartedClient, AWriteStuckInATerminalIsDroppedWithItsClient) {
  auto tab = host->main_window().create_tab(
      "stuck", "stty raw -echo; printf '=READY=\\n'; sleep 1.5; exec cat > \"$HOME/got\"");
  ASSERT_TRUE(wait_output(tab.pty_id, "=READY="));
  const std::string paste(1 << 20, 'p');
  post_and_leave("/v1/tabs/stuck/send", R"({"text":")" + paste + R"("})", 200ms);
  const auto got = home.path / "got";
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(got); }, 5s));
  std::this_thread::sleep_for(800ms);
  EXPECT_LT(std::filesystem::file_size(got), paste.size() / 8) << "the paste was written after its client left";
  EXPECT_TRUE(wait_until([&] { return close_wait() == 0; }, 2s));
  EXPECT_EQ(telemetry_named("control_cli_send"), 0u);
}

// A create-tab whose client leaves while the main window has not answered: the route stops
// waiting (its socket closes), and the main window's late answer finds the channel closed.
TEST_F(DepartedClient, ABridgeRouteStopsWaitingAndTheLateAnswerFindsTheChannelClosed) {
  auto& main = host->main_window();
  main.set_bridge_mode(BridgeMode::never);
  post_and_leave("/v1/tabs", R"({"name":"later"})", 200ms);
  ASSERT_TRUE(wait_until([&] { return main.bridge_requests().size() == 1; }));
  EXPECT_TRUE(wait_until([&] { return close_wait() == 0; }, 2s)) << "the route still waits for the main window";
  const std::string id = main.bridge_requests()[0]["requestId"];
  try {
    host->call("resolve_control_window_request", {{"requestId", id}, {"ok", true}, {"payload", nullptr}});
    ADD_FAILURE() << "the late answer was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Main window response channel closed.");
  }
}

int open_sockets() {
  int n = 0;
  DIR* dir = ::opendir("/proc/self/fd");
  while (dirent* entry = ::readdir(dir)) {
    char target[64] = {};
    std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0 && std::string(target).rfind("socket:", 0) == 0) ++n;
  }
  ::closedir(dir);
  return n;
}

// 2,000 connections that never send a thing, from a process that started with the usual
// 1,024 descriptors: the server holds at most 256 of them, the status route still answers,
// a new terminal starts (with the limit the program started with) and a save succeeds.
TEST_F(DepartedClient, ThousandsOfIdleSocketsStarveNothing) {
  host.reset();
  struct rlimit limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max < 4096) GTEST_SKIP() << "the hard limit of open files is " << limit.rlim_max;
  const rlim_t usual = 1024;
  struct rlimit lowered = limit;
  lowered.rlim_cur = usual;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  host = std::make_unique<HeadlessHost>(HeadlessOptions{home.path, {}});
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
  EXPECT_EQ(limit.rlim_cur, limit.rlim_max) << "the open-file limit was not raised at start";

  const int before = open_sockets();
  std::vector<std::unique_ptr<hm::test::HttpConnection>> idle;
  for (int i = 0; i < 2000; ++i) idle.push_back(std::make_unique<hm::test::HttpConnection>(host->server().port));
  auto closed = [&] {
    int n = 0;
    for (auto& c : idle)
      if (c->closed_by_peer(0)) ++n;
    return n;
  };
  EXPECT_TRUE(wait_until([&] { return closed() >= 2000 - 256; }, 10s)) << closed() << " closed";
  EXPECT_LE(open_sockets() - before, 2000 + 256 + 4) << "the server holds more than 256 connections";

  EXPECT_EQ(api_get("/v1/status").status, 200);
  auto tab = host->main_window().create_tab("after", "/bin/bash");
  ASSERT_TRUE(wait_until([&] { return !output(tab.pty_id).empty(); }));
  ASSERT_EQ(api_post("/v1/tabs/after/send", R"({"text":"echo \"=$(ulimit -n)=\"","enter":true})").status, 200);
  EXPECT_TRUE(wait_output(tab.pty_id, "=" + std::to_string(usual) + "="));
  EXPECT_NO_THROW(hm::atomic_file::write_file(host->base_dir() / "saved.json", "{}"));
}

}  // namespace
}  // namespace hm::headless::test
