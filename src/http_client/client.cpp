/*
 * Runs HTTP transfers on one background thread that owns the libcurl multi handle, and hands each
 * reply to its reader as a stream of events. Client::start queues a Transfer; the engine thread
 * begins it, and the curl callbacks push a head, then data, then one closing event: end, failed or
 * cancelled. Other threads touch the engine only through its three queues, each followed by a
 * wakeup. A Transfer's own mutex guards its event queue, shared by the engine thread and the
 * reader. read_whole gathers the events into a single response.
 */
#include "http_client/client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace hm::http {

namespace {

std::mutex& settings_mutex() {
  static std::mutex m;
  return m;
}
TestSettings& settings() {
  static TestSettings s;
  return s;
}

// The casts matter: std::tolower is undefined for negative values, which a plain char above 127
// can have.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The one multi handle and the thread that drives it. Created on first use and kept for
// the life of the process.
class Engine {
 public:
  static Engine* get(std::string* error) {
    static Engine* engine = nullptr;
    static std::string init_error;
    static std::once_flag once;
    // Initialisation runs once. If it fails, engine stays null and init_error is kept, so later
    // calls report the same error without trying again.
    std::call_once(once, [] {
      CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
      if (rc != CURLE_OK) {
        init_error = curl_easy_strerror(rc);
        return;
      }
      CURLM* multi = curl_multi_init();
      if (!multi) {
        init_error = "curl_multi_init failed";
        return;
      }
      engine = new Engine(multi);
    });
    if (!engine && error) *error = init_error;
    return engine;
  }

  // Queues the transfer and returns at once; begin runs later on the engine thread. The lock is
  // released before the wakeup so that the engine can take the queues straight away.
  void add(std::shared_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      to_add_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
  }

  void resume(std::shared_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      to_resume_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
  }

  void remove(std::shared_ptr<Transfer> transfer) {
    {
      std::lock_guard lock(mutex_);
      to_remove_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(multi_);
  }

 private:
  explicit Engine(CURLM* multi) : multi_(multi) {
    // The thread is detached and run() never returns, so the Engine must never be destroyed.
    thread_ = std::thread([this] { run(); });
    thread_.detach();
  }

  void run() {
    for (;;) {
      std::vector<std::shared_ptr<Transfer>> adds, removes, resumes;
      {
        // The queues are swapped out under the lock and worked on without it, so callers of add,
        // resume and remove never wait for curl's work.
        std::lock_guard lock(mutex_);
        adds.swap(to_add_);
        removes.swap(to_remove_);
        resumes.swap(to_resume_);
      }
      for (auto& t : adds) begin(std::move(t));
      for (auto& t : removes) finish(t.get());
      // The transfer may have finished since the resume was queued; its easy pointer is then null
      // and it is skipped. Unpausing can call on_data at once, which may pause it again.
      for (auto& t : resumes)
        if (t->easy && active_.count(static_cast<CURL*>(t->easy))) curl_easy_pause(static_cast<CURL*>(t->easy), CURLPAUSE_CONT);
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // A handle that finish has already taken out of active_ is ignored.
        auto it = active_.find(msg->easy_handle);
        if (it == active_.end()) continue;
        auto transfer = it->second;
        // The result is copied before finish, because the message is no longer valid once its
        // handle is removed from the multi handle.
        CURLcode rc = msg->data.result;
        Event event;
        if (rc == CURLE_OK) {
          // Makes sure the reader sees a head before the end, even if neither callback has sent
          // one.
          if (!transfer->head_sent) push_head(*transfer);
          event.kind = Event::Kind::end;
        } else {
          event.kind = Event::Kind::failed;
          // curl's detailed message is preferred; the general text for the code stands in when the
          // buffer is empty.
          std::string detail = transfer->error_buffer;
          event.error = detail.empty() ? curl_easy_strerror(rc) : detail;
          event.timed_out = rc == CURLE_OPERATION_TIMEDOUT;
        }
        // If the transfer is already closed, by a cancel or by the body limit, push drops this
        // event, so the reader gets just one closing event.
        transfer->push(std::move(event));
        finish(transfer.get());
      }
      // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup sent
      // before the poll begins still ends it, so work queued after the swap above is not left
      // waiting.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  static void push_head(Transfer& t) {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(t.easy), CURLINFO_RESPONSE_CODE, &status);
    Event event;
    event.kind = Event::Kind::head;
    event.head.status = status;
    event.head.headers = std::move(t.pending_headers);
    t.pending_headers.clear();
    // Set before the push so that on_header, on_data and run send no second head.
    t.head_sent = true;
    t.push(std::move(event));
  }

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Returning 0 for a non-empty line makes curl abort, which stops a cancelled transfer before
    // the queued remove is handled.
    if (t->closed()) return 0;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // The blank line ends a header block. A final status sends the head, so 200 or 404 goes out
    // here while 100 only clears the list. Trailers after the body also end here and are dropped,
    // since the head has gone.
    if (line.empty()) {
      long status = 0;
      curl_easy_getinfo(static_cast<CURL*>(t->easy), CURLINFO_RESPONSE_CODE, &status);
      if (status >= 200 && !t->head_sent) push_head(*t);
      else t->pending_headers.clear();  // an interim (1xx) block
      return n;
    }
    // A status line starts a new block, so headers left from an earlier one must not mix with it.
    if (line.substr(0, 5) == "HTTP/") {
      t->pending_headers.clear();
      return n;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      t->pending_headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }
    return n;
  }

  static size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->closed()) return 0;
    if (!t->head_sent) push_head(*t);
    const std::size_t limit = t->request().max_body_bytes;
    // body_received never exceeds the limit, so the subtraction cannot wrap, as adding n to it
    // might. With a limit of 10 and 8 received, 2 more bytes pass and 3 fail. A limit of 0 means
    // no limit.
    if (limit != 0 && n > limit - t->body_received) {
      // Nothing past the limit is kept; returning short makes curl abort the transfer.
      Event failed;
      failed.kind = Event::Kind::failed;
      failed.error = body_limit_error(limit);
      failed.too_large = true;
      t->push(std::move(failed));
      return 0;
    }
    // Must come before the bytes are counted or pushed: curl delivers a paused chunk again, and it
    // would otherwise be counted twice.
    if (!t->admit_data()) return CURL_WRITEFUNC_PAUSE;  // the same bytes come again on resume
    t->body_received += n;
    Event event;
    event.kind = Event::Kind::data;
    event.data.assign(data, n);
    t->push(std::move(event));
    return n;
  }

  void begin(std::shared_ptr<Transfer> t) {
    // A transfer cancelled while still queued gets no easy handle, and the later finish finds
    // nothing to free.
    if (t->closed()) return;
    CURL* easy = curl_easy_init();
    if (!easy) {
      Event event;
      event.kind = Event::Kind::failed;
      event.error = "curl_easy_init failed";
      t->push(std::move(event));
      return;
    }
    const Request& r = t->request();
    // Stored before the transfer starts, because push_head and on_header read the status through
    // it.
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Keeps curl from using signals for timeouts, which is needed when it runs on a thread of its
    // own.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed; a 3xx reply reaches the reader like any other.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Together with the next option, gives each transfer its own connection, which closes with it
    // instead of going back to a pool.
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error_buffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Engine::on_header);
    // The callbacks get a raw pointer; the shared_ptr in active_ keeps the transfer alive for as
    // long as curl may use it.
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Engine::on_data);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    if (r.timeout.count() > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout.count()));
    if (r.method == "GET") {
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (r.body) {
      // The explicit size lets the body hold zero bytes. curl does not copy the data given below,
      // so the request's body must stay unchanged until finish.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body->size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body->data());
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Accept: " + r.accept).c_str());
    for (const auto& h : r.headers) headers = curl_slist_append(headers, (h.name + ": " + h.value).c_str());
    // An empty value removes the header, so curl does not wait for a "100 Continue" before sending
    // a larger body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // curl keeps a pointer to the list, not a copy, so it is held on the transfer and freed in
    // finish.
    t->header_list = headers;
    {
      // Settings are read as each transfer begins, so a change affects those begun later, not
      // those already running.
      std::lock_guard lock(settings_mutex());
      const TestSettings& s = settings();
      if (!s.ca_file.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, s.ca_file.c_str());
      if (!s.proxy.empty()) {
        curl_easy_setopt(easy, CURLOPT_PROXY, s.proxy.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
      }
      curl_slist* resolve = nullptr;
      for (const auto& entry : s.resolve) resolve = curl_slist_append(resolve, entry.c_str());
      if (resolve) curl_easy_setopt(easy, CURLOPT_RESOLVE, resolve);
      t->resolve_list = resolve;
    }
    active_[easy] = t;
    curl_multi_add_handle(multi_, easy);
  }

  // Takes the transfer off the multi handle (closing its connection) and frees it.
  void finish(Transfer* t) {
    // Safe to repeat: run calls this at completion and a cancel may queue it too. The second call
    // finds a null easy pointer and returns.
    CURL* easy = static_cast<CURL*>(t->easy);
    if (!easy) return;
    auto it = active_.find(easy);
    if (it == active_.end()) return;
    auto keep = it->second;  // keeps `t` alive until the end of this function
    active_.erase(it);
    // The order matters: the handle leaves the multi handle before its cleanup, and the lists are
    // freed only once curl no longer refers to them.
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    t->easy = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(t->header_list));
    t->header_list = nullptr;
    curl_slist_free_all(static_cast<curl_slist*>(t->resolve_list));
    t->resolve_list = nullptr;
  }

  CURLM* multi_;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<Transfer>> to_add_, to_remove_, to_resume_;
  std::unordered_map<CURL*, std::shared_ptr<Transfer>> active_;  // engine thread only

  friend class hm::http::Transfer;
};

}  // namespace

std::string size_text(std::size_t bytes) {
  constexpr std::size_t mib = std::size_t{1} << 20;
  // Whole mebibytes are shown as such: 2097152 gives "2 MiB", while 1500 gives "1500 bytes" and 0
  // gives "0 bytes".
  if (bytes != 0 && bytes % mib == 0) return std::to_string(bytes / mib) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string body_limit_error(std::size_t limit) { return "the reply body is larger than " + size_text(limit); }

void set_test_settings(TestSettings s) {
  std::lock_guard lock(settings_mutex());
  settings() = std::move(s);
}

// Ignores case in the name and returns the first match when a header is repeated.
std::optional<std::string> ResponseHead::header(std::string_view name) const {
  for (const auto& h : headers)
    if (iequals(h.name, name)) return h.value;
  return std::nullopt;
}

Transfer::~Transfer() = default;

void Transfer::push(Event event) {
  std::unique_ptr<Waiter> waiter;
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    // A closing event shuts the transfer under the same lock that delivers it, so whatever is
    // pushed later is dropped.
    if (event.kind == Event::Kind::end || event.kind == Event::Kind::failed ||
        event.kind == Event::Kind::cancelled)
      closed_ = true;
    // A waiting reader gets the event directly, and its bytes are not added to queued_bytes_;
    // otherwise the event joins the queue.
    if (waiter_) {
      waiter = std::move(waiter_);
    } else {
      queued_bytes_ += event.data.size();
      queue_.push_back(std::move(event));
      return;
    }
  }
  // Called after the lock is released, so code that runs on completion can use this transfer again
  // without a deadlock.
  waiter->complete(std::move(event));
}

bool Transfer::admit_data() {
  std::lock_guard lock(mutex_);
  // Tests what is already queued, not the new chunk, so the queue can pass kPauseBytes by up to
  // one chunk.
  if (queued_bytes_ < kPauseBytes) return true;
  paused_ = true;
  return false;
}

void Transfer::resume() {
  if (auto* engine = Engine::get(nullptr)) engine->resume(shared_from_this());
}

bool Transfer::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

bool Transfer::has_next() const {
  std::lock_guard lock(mutex_);
  // Also true for a closed transfer whose queue is empty, not only when an event is waiting.
  return !queue_.empty() || closed_;
}

void Transfer::cancel() {
  {
    std::lock_guard lock(mutex_);
    // After a normal end or a failure this does nothing, so events still queued stay readable.
    if (closed_) return;
    queue_.clear();  // nothing after a cancel reaches the reader
    queued_bytes_ = 0;
  }
  Event event;
  event.kind = Event::Kind::cancelled;
  // Closes the transfer and wakes a waiting reader first; the engine frees the curl handle later
  // on its own thread.
  push(std::move(event));
  if (auto* engine = Engine::get(nullptr)) engine->remove(shared_from_this());
}

TransferHandle& TransferHandle::operator=(TransferHandle&& other) noexcept {
  if (this != &other) {
    // The transfer held until now is cancelled, since no handle would be left to read it.
    if (transfer_) transfer_->cancel();
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

TransferHandle::~TransferHandle() {
  if (transfer_) transfer_->cancel();
}

// Needs a handle that holds a transfer; unlike cancel and has_next, it does not check for an empty
// one.
boost::asio::awaitable<Event> TransferHandle::next() {
  co_return co_await transfer_->async_next(boost::asio::use_awaitable);
}

void TransferHandle::cancel() {
  if (transfer_) transfer_->cancel();
}

bool TransferHandle::has_next() const {
  return transfer_ && transfer_->has_next();
}

std::variant<Client, std::string> Client::create(std::chrono::milliseconds timeout) {
  std::string error;
  // Starts the engine here so that a failure is reported once, and start can use the engine
  // without checking it.
  if (!Engine::get(&error)) return error;
  return Client(timeout);
}

TransferHandle Client::start(Request request) const {
  // The client's timeout replaces any set in the request; zero leaves the transfer without a time
  // limit.
  request.timeout = timeout_;
  auto transfer = std::make_shared<Transfer>(std::move(request));
  Engine::get(nullptr)->add(transfer);
  return TransferHandle(transfer);
}

boost::asio::awaitable<WholeResponse> read_whole(TransferHandle& transfer) {
  WholeResponse out;
  bool have_head = false;
  for (;;) {
    Event event = co_await transfer.next();
    switch (event.kind) {
      case Event::Kind::head:
        out.head = std::move(event.head);
        have_head = true;
        break;
      case Event::Kind::data:
        out.body += event.data;
        break;
      case Event::Kind::end:
        co_return out;
      case Event::Kind::failed:
        out.timed_out = event.timed_out;
        out.too_large = event.too_large;
        // Whether the head had arrived decides the field: body_error after it, send_error before
        // it. Body bytes received up to then stay in the result.
        if (have_head) out.body_error = event.error;
        else out.send_error = event.error;
        co_return out;
      case Event::Kind::cancelled:
        out.cancelled = true;
        if (have_head) out.body_error = "request cancelled";
        else out.send_error = "request cancelled";
        co_return out;
    }
  }
}

}  // namespace hm::http
