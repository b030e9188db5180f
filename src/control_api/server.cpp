#include "control_api/server.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/_experimental/test/stream.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <iostream>
#include <limits>
#include <type_traits>

namespace hm::control_api {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kHeaderLimit = 64 * 1024;

template <typename Stream>
void arm_deadline(Stream& stream, const ServerOptions& options) {
  if constexpr (std::is_same_v<Stream, beast::tcp_stream>) stream.expires_after(options.io_timeout);
}

template <typename Stream>
asio::awaitable<bool> write_answer(Stream& stream, const HttpAnswer& answer, unsigned version, bool keep_alive,
                                   const ServerOptions& options) {
  http::response<http::string_body> res{static_cast<http::status>(answer.status), version};
  if (!answer.content_type.empty()) res.set(http::field::content_type, answer.content_type);
  if (!answer.allow.empty()) res.set(http::field::allow, answer.allow);
  res.body() = answer.body;
  res.keep_alive(keep_alive);
  res.prepare_payload();
  beast::error_code ec;
  arm_deadline(stream, options);
  co_await http::async_write(stream, res, asio::redirect_error(asio::use_awaitable, ec));
  co_return !ec;
}

bool is_parse_error(const beast::error_code& ec) {
  return ec.category() == http::make_error_code(http::error::bad_target).category() &&
         ec != http::error::end_of_stream && ec != http::error::partial_message;
}

template <typename Stream>
asio::awaitable<void> run_session(Stream& stream, const Router& router, ServerOptions options) {
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    // The limit applies after routing (an unknown path or a wrong content type is answered
    // first). Not boost::none: this Beast compares the length with the optional itself.
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    beast::error_code ec;
    arm_deadline(stream, options);
    co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      if (is_parse_error(ec)) co_await write_answer(stream, empty_answer(400), 11, false, options);
      break;
    }
    auto& req = parser.get();
    const unsigned version = req.version();
    bool keep_alive = req.keep_alive();
    HeaderList headers;
    for (const auto& field : req) headers.emplace_back(std::string(field.name_string()), std::string(field.value()));

    HttpAnswer answer;
    auto method = req.method_string();
    auto target = req.target();
    auto matched = router.match(std::string_view(method.data(), method.size()),
                                std::string_view(target.data(), target.size()), headers);
    if (auto* early = std::get_if<HttpAnswer>(&matched)) {
      answer = std::move(*early);
      if (!parser.is_done()) {
        // Drain a small body to keep the connection; anything else ends it.
        parser.body_limit(kMaxBodyBytes);
        if (parser.content_length() && *parser.content_length() > kMaxBodyBytes) {
          keep_alive = false;
        } else {
          arm_deadline(stream, options);
          co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
          if (ec) keep_alive = false;
        }
      }
    } else {
      auto& m = std::get<Router::Matched>(matched);
      bool body_ok = true;
      if (!parser.is_done()) {
        if (parser.content_length() && *parser.content_length() > kMaxBodyBytes) {
          answer = body_too_large_answer();
          keep_alive = false;
          body_ok = false;
        } else {
          const std::string* expect = find_header(headers, "expect");
          if (expect && beast::iequals(*expect, "100-continue")) {
            http::response<http::empty_body> cont{http::status::continue_, version};
            arm_deadline(stream, options);
            co_await http::async_write(stream, cont, asio::redirect_error(asio::use_awaitable, ec));
            if (ec) break;
          }
          parser.body_limit(kMaxBodyBytes);
          arm_deadline(stream, options);
          co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
          if (ec == http::error::body_limit) {
            answer = body_too_large_answer();
            keep_alive = false;
            body_ok = false;
          } else if (ec) {
            answer = body_receive_failed_answer(ec.message());
            keep_alive = false;
            body_ok = false;
          }
        }
      }
      if (body_ok) {
        if (!m.wants_body && !parser.get().body().empty()) parser.get().body().clear();
        answer = co_await router.run(std::move(m), headers, std::move(parser.get().body()));
      }
    }
    if (!co_await write_answer(stream, answer, version, keep_alive, options)) break;
    if (!keep_alive) break;
  }
  beast::error_code ignored;
  if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  } else {
    stream.close();
  }
}

asio::awaitable<void> tcp_session(tcp::socket socket, std::shared_ptr<const Router> router, ServerOptions options) {
  beast::tcp_stream stream(std::move(socket));
  co_await run_session(stream, *router, std::move(options));
}

void print_line(const ServerOptions& options, const std::string& line) {
  if (options.print_error) options.print_error(line);
  else std::cerr << line << std::endl;
}

bool accept_error_is_transient(const beast::error_code& ec) {
  namespace e = asio::error;
  return ec == e::no_descriptors || ec == e::no_buffer_space || ec == e::no_memory || ec == e::connection_aborted ||
         ec == e::connection_reset || ec == e::try_again || ec == e::interrupted ||
         ec == beast::error_code(ENFILE, beast::system_category()) ||
         ec == beast::error_code(EPROTO, beast::system_category());
}

}  // namespace

asio::awaitable<void> serve_control_api(int listener_fd, std::shared_ptr<const Router> router, ServerOptions options) {
  auto executor = co_await asio::this_coro::executor;
  tcp::acceptor acceptor(executor);
  beast::error_code ec;
  acceptor.assign(tcp::v4(), listener_fd, ec);
  if (ec) {
    print_line(options, "[control-api:error] failed to adopt listener | " + ec.message());
    ::close(listener_fd);
    co_return;
  }
  for (;;) {
    tcp::socket socket(asio::make_strand(executor));
    co_await acceptor.async_accept(socket, asio::redirect_error(asio::use_awaitable, ec));
    if (ec) {
      if (accept_error_is_transient(ec)) {
        asio::steady_timer pause(executor, std::chrono::milliseconds(100));
        co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        continue;
      }
      print_line(options, "[control-api:error] server stopped | " + ec.message());
      co_return;
    }
    auto strand = socket.get_executor();
    asio::co_spawn(strand, tcp_session(std::move(socket), router, options), asio::detached);
  }
}

std::string serve_bytes_in_memory(std::string_view input, const Router& router) {
  asio::io_context io;
  beast::test::stream server(io);
  beast::test::stream client(io);
  server.connect(client);
  server.append(beast::string_view(input.data(), input.size()));
  server.close_remote();  // the server reads the bytes, then the end of the input
  asio::co_spawn(io, run_session(server, router, ServerOptions{}), asio::detached);
  io.run();
  return std::string(client.str());
}

}  // namespace hm::control_api
