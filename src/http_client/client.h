#pragma once
// Outgoing HTTP(S) on libcurl. Every transfer runs on one curl multi handle driven by a
// thread of its own, so any number of requests run at once and none of them ever blocks
// an async-runtime thread. A coroutine reads a transfer as a sequence of events (head,
// body chunks, end or failure); cancelling, or dropping the handle, closes the transfer.
//
// What every transfer gets: the system's trust store (or the test CA), a total time limit,
// no redirects followed, no "Expect: 100-continue", only http and https, and a fresh
// connection that is closed afterwards (nothing is pooled between requests).

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/async_result.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hm::http {

struct Header {
  std::string name;
  std::string value;
};

struct Request {
  std::string method = "GET";
  std::string url;                 // sent exactly as given
  std::string accept = "*/*";      // the Accept header
  std::vector<Header> headers;     // sent in this order
  std::optional<std::string> body; // none: no body
  std::chrono::milliseconds timeout{0};  // total, from start until the body is read; 0 = none
  // The most body bytes read; past it the transfer fails (`Event::too_large`). 0 = no limit.
  std::size_t max_body_bytes = 0;
};

// A byte count as people read it: "16 MiB" when whole mebibytes, else "1000 bytes".
std::string size_text(std::size_t bytes);
// "the reply body is larger than 16 MiB": the failure text of a body past its limit.
std::string body_limit_error(std::size_t limit);

struct ResponseHead {
  long status = 0;
  std::vector<Header> headers;
  // The first header of that name (case-insensitive).
  std::optional<std::string> header(std::string_view name) const;
};

struct Event {
  enum class Kind { head, data, end, failed, cancelled };
  Kind kind = Kind::end;
  ResponseHead head;   // for head
  std::string data;    // for data
  std::string error;   // for failed: the client's error text
  bool timed_out = false;
  bool too_large = false;  // for failed: the body passed the request's limit
};

// Settings for tests: a CA file to trust instead of the system store, and fixed
// name-to-address mappings ("host:port:address", as curl takes them).
struct TestSettings {
  std::string ca_file;
  std::vector<std::string> resolve;
  // A proxy every request goes through, loopback addresses excepted (empty: none).
  std::string proxy{};
};
void set_test_settings(TestSettings settings);

class Transfer;

// Owns one running transfer; cancels it when dropped.
class TransferHandle {
 public:
  TransferHandle() = default;
  explicit TransferHandle(std::shared_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
  TransferHandle(TransferHandle&&) noexcept = default;
  TransferHandle& operator=(TransferHandle&& other) noexcept;
  ~TransferHandle();

  // The next event. After the last one (end, failed, cancelled) it keeps answering "cancelled".
  boost::asio::awaitable<Event> next();
  // Whether the next event has arrived already (next() then answers without waiting). Any thread.
  bool has_next() const;
  // Closes the transfer; the reader's pending or next wait answers "cancelled". Any thread.
  void cancel();
  const std::shared_ptr<Transfer>& transfer() const { return transfer_; }

 private:
  std::shared_ptr<Transfer> transfer_;
};

// A handle on the shared transfer engine with one time limit for its requests.
class Client {
 public:
  // The engine is started on first use; its failure is the error text.
  static std::variant<Client, std::string> create(std::chrono::milliseconds timeout);
  // Starts `request` (its timeout is this client's). Never blocks.
  TransferHandle start(Request request) const;

 private:
  explicit Client(std::chrono::milliseconds timeout) : timeout_(timeout) {}
  std::chrono::milliseconds timeout_;
};

// The whole answer of a transfer, read to its end.
struct WholeResponse {
  // Set when the transfer failed before its head arrived.
  std::optional<std::string> send_error;
  ResponseHead head;
  std::string body;
  // Set when reading the body failed (after the head); `body` holds what arrived.
  std::optional<std::string> body_error;
  bool timed_out = false;
  bool too_large = false;  // the body passed the request's limit (`body_error` says so)
  bool cancelled = false;
};
boost::asio::awaitable<WholeResponse> read_whole(TransferHandle& transfer);

// ---- implementation details the templates below need ----

class Transfer : public std::enable_shared_from_this<Transfer> {
 public:
  struct Waiter {
    virtual ~Waiter() = default;
    virtual void complete(Event event) = 0;
  };

  explicit Transfer(Request request) : request_(std::move(request)) {}
  ~Transfer();

  template <typename Token>
  auto async_next(Token&& token) {
    return boost::asio::async_initiate<Token, void(Event)>(
        [self = shared_from_this()](auto handler) { self->wait(std::move(handler)); }, token);
  }

  void cancel();
  bool has_next() const;
  const Request& request() const { return request_; }

  // Used by the engine thread.
  void push(Event event);
  bool closed() const;
  // False when the body bytes waiting for the reader reach the high mark: the engine then
  // pauses the transfer until the reader has taken most of them.
  bool admit_data();
  void* easy = nullptr;
  void* header_list = nullptr;
  void* resolve_list = nullptr;
  char error_buffer[256] = {};
  std::vector<Header> pending_headers;
  bool head_sent = false;
  std::size_t body_received = 0;

 private:
  template <typename Handler>
  struct WaiterImpl : Waiter {
    explicit WaiterImpl(Handler h) : handler(std::move(h)) {}
    void complete(Event event) override {
      auto executor = boost::asio::get_associated_executor(handler);
      boost::asio::post(executor, [h = std::move(handler), e = std::move(event)]() mutable { std::move(h)(std::move(e)); });
    }
    Handler handler;
  };

  template <typename Handler>
  void wait(Handler handler) {
    std::unique_lock lock(mutex_);
    if (!queue_.empty() || closed_) {
      Event event;
      if (!queue_.empty()) {
        event = std::move(queue_.front());
        queue_.pop_front();
        queued_bytes_ -= event.data.size();
        if (paused_ && queued_bytes_ <= kResumeBytes) {
          paused_ = false;
          lock.unlock();
          resume();
          lock.lock();
        }
      } else {
        event.kind = Event::Kind::cancelled;
      }
      lock.unlock();
      WaiterImpl<Handler>(std::move(handler)).complete(std::move(event));
      return;
    }
    waiter_ = std::make_unique<WaiterImpl<Handler>>(std::move(handler));
  }

  static constexpr std::size_t kPauseBytes = std::size_t{4} << 20;
  static constexpr std::size_t kResumeBytes = std::size_t{1} << 20;
  void resume();  // asks the engine to let a paused transfer go on

  Request request_;
  mutable std::mutex mutex_;
  std::deque<Event> queue_;
  std::size_t queued_bytes_ = 0;  // body bytes in `queue_`
  bool paused_ = false;
  std::unique_ptr<Waiter> waiter_;
  bool closed_ = false;  // the last event has been queued
};

}  // namespace hm::http
