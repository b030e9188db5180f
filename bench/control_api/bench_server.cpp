// The control API under load: the headless host (the real core with two real shells) and,
// as the baseline, a minimal Boost.Beast server that answers a constant JSON body, on the
// same number of threads. Prints one line
//   ready <control port> <baseline port> <token> <pid>
// and runs until standard input closes. bench/control_api/run.sh drives it with wrk.
// An argument N gives the baseline N threads (0: as many as the app's runtime takes).

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <stdlib.h>
#include <unistd.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <filesystem>
#include <iostream>

#include "headless_host.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

asio::awaitable<void> constant_session(tcp::socket socket) {
  beast::tcp_stream stream(std::move(socket));
  beast::flat_buffer buffer;
  for (;;) {
    http::request<http::string_body> req;
    beast::error_code ec;
    co_await http::async_read(stream, buffer, req, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) break;
    http::response<http::string_body> res{http::status::ok, req.version()};
    res.set(http::field::content_type, "application/json");
    res.body() = R"({"ok":true,"constant":true})";
    res.keep_alive(req.keep_alive());
    res.prepare_payload();
    co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
    if (ec || !req.keep_alive()) break;
  }
}

asio::awaitable<void> constant_server(tcp::acceptor acceptor) {
  auto executor = co_await asio::this_coro::executor;
  for (;;) {
    tcp::socket socket(asio::make_strand(executor));
    beast::error_code ec;
    co_await acceptor.async_accept(socket, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) continue;
    auto strand = socket.get_executor();
    asio::co_spawn(strand, constant_session(std::move(socket)), asio::detached);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned baseline_threads = argc > 1 ? static_cast<unsigned>(std::stoul(argv[1])) : 2;
  char pattern[] = "/tmp/hm-bench-control-XXXXXX";
  std::filesystem::path home = mkdtemp(pattern);
  int code = 0;
  {
    hm::headless::HeadlessHost host({home, {}});
    host.main_window().create_tab("build", "/bin/sh");
    host.main_window().create_tab("logs", "/bin/sh");

    hm::Runtime baseline_runtime(baseline_threads);
    tcp::acceptor acceptor(baseline_runtime.io(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const auto baseline_port = acceptor.local_endpoint().port();
    asio::co_spawn(baseline_runtime.io(), constant_server(std::move(acceptor)), asio::detached);

    std::cout << "ready " << host.server().port << " " << baseline_port << " " << host.control_state()->auth_token()
              << " " << ::getpid() << std::endl;
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    baseline_runtime.stop();
  }
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
  return code;
}
