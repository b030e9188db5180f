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
#include <mutex>
#include <type_traits>
#include <unordered_map>

namespace hm::control_api {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr size_t kHeaderLimit = 64 * 1024;
// What a client may send ahead (pipelined requests) while its route runs; past this the
// server stops watching the connection until the answer is written.
constexpr size_t kReadAheadLimit = kHeaderLimit + kMaxBodyBytes;

template <typename Stream>
constexpr bool is_tcp = std::is_same_v<Stream, beast::tcp_stream>;

template <typename Stream>
void arm_deadline(Stream& stream, std::chrono::milliseconds limit) {
  if constexpr (is_tcp<Stream>) stream.expires_after(limit);
}

template <typename Stream>
void arm_deadline(Stream& stream, const ServerOptions& options) {
  arm_deadline(stream, options.io_timeout);
}

// The connections being served, for the connection limit: which of them wait for a
// request head (and since when), and how to close one.
class ConnectionTable {
 public:
  explicit ConnectionTable(std::size_t limit) : limit_(limit) {}

  // Takes a new connection in: below the limit at once; at the limit in place of the
  // connection that has waited longest for a request head, which is closed. None (the
  // new connection is to be closed) when every connection is busy with a request.
  std::optional<uint64_t> admit(std::function<void()> close) {
    std::function<void()> evicted;
    uint64_t id;
    {
      std::lock_guard lock(mutex_);
      if (entries_.size() >= limit_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
          if (it->second.idle && (oldest == entries_.end() || it->second.since < oldest->second.since)) oldest = it;
        if (oldest == entries_.end()) return std::nullopt;
        evicted = std::move(oldest->second.close);
        entries_.erase(oldest);
      }
      id = next_id_++;
      entries_.emplace(id, Entry{true, std::chrono::steady_clock::now(), std::move(close)});
    }
    if (evicted) evicted();
    return id;
  }

  // Marks a connection as waiting for a request head, or as busy with one.
  void set_idle(uint64_t id, bool idle) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    it->second.idle = idle;
    if (idle) it->second.since = std::chrono::steady_clock::now();
  }

  void leave(uint64_t id) {
    std::lock_guard lock(mutex_);
    entries_.erase(id);
  }

 private:
  struct Entry {
    bool idle;
    std::chrono::steady_clock::time_point since;
    std::function<void()> close;
  };
  const std::size_t limit_;
  std::mutex mutex_;
  uint64_t next_id_ = 1;
  std::unordered_map<uint64_t, Entry> entries_;
};

// A served connection's place in the table, for the session's lifetime.
struct TableSlot {
  ConnectionTable* table = nullptr;
  uint64_t id = 0;
  void set_idle(bool idle) const {
    if (table) table->set_idle(id, idle);
  }
};

// What the session and its client watcher share while a route runs (both on the
// connection's strand).
struct ClientWatch {
  explicit ClientWatch(const asio::any_io_executor& executor) : stopped_signal(executor) {
    stopped_signal.expires_at(asio::steady_timer::time_point::max());
  }
  bool route_done = false;
  bool stopped = false;
  asio::steady_timer stopped_signal;  // cancelled when the watcher stops
};

// While the route runs: the client's end of the stream or a reset cancels the request;
// whatever the client sends meanwhile (a pipelined request) is kept in `buffer` for the
// next read.
asio::awaitable<void> watch_client(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                   std::shared_ptr<Cancellation> cancel, std::shared_ptr<ClientWatch> watch) {
  auto& socket = stream.socket();
  beast::error_code ec;
  socket.non_blocking(true, ec);
  while (!watch->route_done && !ec) {
    co_await socket.async_wait(tcp::socket::wait_read, asio::redirect_error(asio::use_awaitable, ec));
    if (watch->route_done || ec == asio::error::operation_aborted) break;
    if (ec) {
      cancel->cancel();
      break;
    }
    if (buffer.size() >= kReadAheadLimit) break;
    std::size_t n = socket.read_some(buffer.prepare(std::min<std::size_t>(65536, kReadAheadLimit - buffer.size())), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again || ec == asio::error::interrupted) {
      ec = {};
      continue;
    }
    if (ec) {
      cancel->cancel();  // the end of the stream, or a reset: nobody is left to answer
      break;
    }
    buffer.commit(n);
  }
  watch->stopped = true;
  watch->stopped_signal.cancel();
}

// Runs the route; on a real connection the client is watched meanwhile.
template <typename Stream>
asio::awaitable<HttpAnswer> run_route(Stream& stream, beast::flat_buffer& buffer, const Router& router,
                                      Router::Matched matched, const HeaderList& headers, std::string body,
                                      const std::shared_ptr<Cancellation>& cancel) {
  if constexpr (!is_tcp<Stream>) {
    co_return co_await router.run(std::move(matched), headers, std::move(body), cancel);
  } else {
    stream.expires_never();  // a route may take long; the watcher sees a client that leaves
    auto watch = std::make_shared<ClientWatch>(stream.get_executor());
    asio::co_spawn(stream.get_executor(), watch_client(stream, buffer, cancel, watch), asio::detached);
    HttpAnswer answer = co_await router.run(std::move(matched), headers, std::move(body), cancel);
    watch->route_done = true;
    beast::error_code ec;
    stream.socket().cancel(ec);
    if (!watch->stopped)
      co_await watch->stopped_signal.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    co_return answer;
  }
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
asio::awaitable<void> run_session(Stream& stream, const Router& router, ServerOptions options, TableSlot slot = {}) {
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(kHeaderLimit);
    // The limit applies after routing (an unknown path or a wrong content type is answered
    // first). Not boost::none: this Beast compares the length with the optional itself.
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    beast::error_code ec;
    arm_deadline(stream, options.header_timeout);
    slot.set_idle(true);
    co_await http::async_read_header(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
    slot.set_idle(false);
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
        auto cancel = std::make_shared<Cancellation>();
        answer = co_await run_route(stream, buffer, router, std::move(m), headers, std::move(parser.get().body()),
                                    cancel);
        if (cancel->cancelled()) break;  // the client has gone: nothing to answer
      }
    }
    if (!co_await write_answer(stream, answer, version, keep_alive, options)) break;
    if (!keep_alive) break;
  }
  beast::error_code ignored;
  if constexpr (is_tcp<Stream>) {
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
  } else {
    stream.close();
  }
}

struct TcpConnection {
  explicit TcpConnection(tcp::socket socket) : stream(std::move(socket)) {}
  beast::tcp_stream stream;
};

asio::awaitable<void> tcp_session(std::shared_ptr<TcpConnection> connection, std::shared_ptr<ConnectionTable> table,
                                  uint64_t id, std::shared_ptr<const Router> router, ServerOptions options) {
  struct Leave {
    ConnectionTable& table;
    uint64_t id;
    ~Leave() { table.leave(id); }
  } leave{*table, id};
  co_await run_session(connection->stream, *router, std::move(options), TableSlot{table.get(), id});
  // The descriptor closes with the connection, right after the session.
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
  auto table = std::make_shared<ConnectionTable>(options.max_connections);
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
    auto connection = std::make_shared<TcpConnection>(std::move(socket));
    std::weak_ptr<TcpConnection> weak = connection;
    auto admitted = table->admit([weak, strand] {
      asio::post(strand, [weak] {
        if (auto c = weak.lock()) c->stream.close();
      });
    });
    if (!admitted) {
      connection->stream.close();
      continue;
    }
    asio::co_spawn(strand, tcp_session(std::move(connection), table, *admitted, router, options), asio::detached);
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
