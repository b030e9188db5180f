// Streamed chat completion: server-sent events read as they arrive, pushed to the pages as
// "assistant-stream:{id}" events, and stopped on request.
#include "assistant/stream_parse.h"
#include "assistant/assistant.h"
#include "assistant/transport.h"
#include "host/event_sink.h"
#include "http_client/body_text.h"
#include "http_client/timeouts.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace hm::assistant {

using nlohmann::json;

// ---- cancel signal and registry ----

void CancelSignal::fire() {
  // The callback is moved out under the lock and called after the lock is released, so it may use
  // this signal again without a deadlock. fired_ makes later calls return early, so a callback
  // runs at most once.
  std::function<void()> callback;
  {
    std::lock_guard lock(mutex_);
    if (fired_) return;
    fired_ = true;
    callback = std::move(callback_);
    callback_ = nullptr;
  }
  if (callback) callback();
}

bool CancelSignal::fired() const {
  std::lock_guard lock(mutex_);
  return fired_;
}

// Stores the callback, or calls it at once when the signal has fired already, so a cancel that
// comes before the transfer exists is not lost. Passing nullptr clears a waiting callback.
void CancelSignal::on_fire(std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    if (!fired_) {
      callback_ = std::move(callback);
      return;
    }
  }
  if (callback) callback();
}

void AssistantRequestRegistry::insert(const std::string& id, std::shared_ptr<CancelSignal> signal,
                                      std::string window_label) {
  // An id in use is taken over: the older stream's signal is kept aside and fired once the lock is
  // released, which cancels that stream. Firing earlier would run the callback while mutex_ is
  // held.
  std::shared_ptr<CancelSignal> previous;
  {
    std::lock_guard lock(mutex_);
    auto& slot = entries_[id];
    previous = std::move(slot.signal);
    slot = {std::move(signal), std::move(window_label)};
  }
  if (previous) previous->fire();
}

void AssistantRequestRegistry::remove_if_same(const std::string& id, const std::shared_ptr<CancelSignal>& signal) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  // The signal is compared as well as the id, because a newer stream may have taken over the id;
  // the older one's cleanup must not remove the newer entry.
  if (it != entries_.end() && it->second.signal == signal) entries_.erase(it);
}

// The entry is erased before the signal fires, so a second cancel of the same id returns false.
bool AssistantRequestRegistry::cancel(const std::string& id) {
  std::shared_ptr<CancelSignal> signal;
  {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    signal = std::move(it->second.signal);
    entries_.erase(it);
  }
  signal->fire();
  return true;
}

void AssistantRequestRegistry::cancel_window(const std::string& label) {
  std::vector<std::shared_ptr<CancelSignal>> signals;
  {
    std::lock_guard lock(mutex_);
    // erase returns the next iterator, hence the step forward only for entries that stay. The
    // signals are fired after the lock is released.
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.window_label == label) {
        signals.push_back(std::move(it->second.signal));
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& signal : signals) signal->fire();
}

void AssistantRequestRegistry::cancel_all() {
  std::unordered_map<std::string, Entry> entries;
  {
    std::lock_guard lock(mutex_);
    entries.swap(entries_);
  }
  for (auto& [id, entry] : entries) entry.signal->fire();
}

size_t AssistantRequestRegistry::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

bool cancel_assistant_completion_stream(AssistantRequestRegistry& registry, const std::string& request_id) {
  return registry.cancel(request_id);
}

// ---- event text ----

void LineEndingNormalizer::feed(std::string_view chunk, std::string& out) {
  for (char c : chunk) {
    // A chunk of a and CR gives a and LF; if the next chunk is LF and b, it adds only b. Clearing
    // the flag here lets a second LF in a row count as a line end of its own.
    if (c == '\n' && after_cr_) {
      after_cr_ = false;
      continue;  // the LF of a CRLF whose CR ended the previous chunk (or this one)
    }
    after_cr_ = c == '\r';
    out += after_cr_ ? '\n' : c;
  }
}

std::optional<std::string> sse_data_lines(std::string_view block) {
  std::string joined;
  bool any = false, any_text = false;
  size_t start = 0;
  for (;;) {
    size_t nl = block.find('\n', start);
    std::string_view line = block.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Lines with another prefix are passed over. The lines "data: a" and "data: b" give a and b
    // joined by a newline.
    if (line.substr(0, 5) == "data:") {
      if (any) joined += '\n';
      auto payload = hm::text::trim_white_space(line.substr(5));
      joined += payload;
      any = true;
      any_text = any_text || !payload.empty();
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // Payloads that are all blank count as no data, though a blank one beside a filled one still
  // adds its newline.
  if (!any || !any_text) return std::nullopt;
  return joined;
}

StreamChunk parse_stream_chunk(std::string_view data) {
  auto parsed = strict_json::read(stream_response_type(), data);
  if (!parsed) throw AssistantError("Failed to parse streamed AI response: " + parsed.error().text());
  StreamChunk chunk;
  for (const auto& choice : parsed->choices) {
    if (choice.delta && choice.delta->content) chunk.text += join_content_parts(*choice.delta->content);
    if (choice.message) chunk.text += join_content_parts(choice.message->content);
    if (choice.text) chunk.text += *choice.text;
  }
  chunk.model = parsed->model;
  return chunk;
}

std::string stream_event_payload(const std::string& request_id, const char* event_type,
                                 const std::optional<std::string>& delta, const std::optional<std::string>& model) {
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  payload["requestId"] = request_id;
  payload["eventType"] = event_type;
  payload["delta"] = delta ? nlohmann::ordered_json(*delta) : nlohmann::ordered_json(nullptr);
  payload["model"] = model ? nlohmann::ordered_json(*model) : nlohmann::ordered_json(nullptr);
  payload["error"] = nullptr;
  // The replace handler writes U+FFFD for bytes that are not valid UTF-8, where the default one
  // would throw.
  return payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// ---- the stream ----

namespace {

// The most text one "delta" event gathers from chunks that arrived together.
constexpr size_t kMostTextPerEvent = 256 * 1024;

class Stream {
 public:
  Stream(std::string id, hm::host::EventSink& events) : id_(std::move(id)), events_(events) {}

  // Sends one event with the model known so far, and throws when the sink reports an error, which
  // ends the stream. streamed_text_ is set only after a delta went out; handle_rest depends on
  // that.
  void emit(const char* type, const std::optional<std::string>& delta) {
    if (auto error = events_.emit_json_text("assistant-stream:" + id_, stream_event_payload(id_, type, delta, model_)))
      throw AssistantError(*error);
    if (delta) streamed_text_ = true;
  }

  // Sends the text of the chunks handled since the last "delta" event as one event. The stream
  // calls it whenever it would wait for the provider: chunks that had arrived already (a provider
  // faster than the app) go out together, for every window gets every event, and one event per
  // tiny piece would cost each of them far more than the text itself.
  void emit_text() {
    if (text_.empty()) return;
    std::string text;
    // text_ is emptied before sending, so if emit throws, the emit_text call in read_through's
    // handler does not send the same text again.
    text.swap(text_);
    emit("delta", text);
  }
  size_t unsent_text() const { return text_.size(); }

  // Handles one chunk's data; returns true at "[DONE]".
  bool handle_data(const std::string& data) {
    if (data == "[DONE]") {
      emit_text();
      emit("done", std::nullopt);
      return true;
    }
    StreamChunk chunk = parse_stream_chunk(data);
    // The first model named is kept for the whole stream; later ones are ignored.
    if (!model_ && chunk.model) {
      emit_text();  // the text before the first model goes out without one
      model_ = chunk.model;
    }
    text_ += chunk.text;
    return false;
  }

  // Takes the complete blocks out of the pending text; returns true when the stream is done.
  bool drain_blocks() {
    for (;;) {
      // Only text after the last search can hold a new pair (one newline may end the old text).
      size_t pair = pending_.find("\n\n", scanned_ ? scanned_ - 1 : 0);
      if (pair == std::string::npos) {
        // Example: with "data: x" and one LF pending, scanned_ becomes 8. When another LF arrives,
        // the search starts at 7 and finds the pair there.
        scanned_ = pending_.size();
        return false;
      }
      std::string block = pending_.substr(0, pair);
      pending_.erase(0, pair + 2);
      scanned_ = 0;
      if (auto data = sse_data_lines(block)) {
        if (handle_data(*data)) return true;
      }
    }
  }

  // Deals with what is left after the last complete block, so it must run after finish_text,
  // drain_blocks and emit_text. Nothing left means a normal end; a data block without its closing
  // blank line is still handled; other text is tried as a whole reply. Each path either sends
  // "done" or throws.
  void handle_rest() {
    std::string_view rest = hm::text::trim_white_space(pending_);
    if (rest.empty()) {
      emit("done", std::nullopt);
      return;
    }
    if (auto data = sse_data_lines(rest)) {
      if (!handle_data(*data)) {
        emit_text();
        emit("done", std::nullopt);
      }
      return;
    }
    // A provider that answered the streaming request with one plain reply.
    auto reply = parse_assistant_response(rest);
    if (!reply) {
      // Once text has gone out, an unreadable rest is dropped and the stream ends normally. Before
      // that it is an error: the provider's own message if there is one, else the parse failure.
      if (!streamed_text_) {
        if (auto envelope = parse_assistant_error(rest)) throw AssistantError(envelope->error.message);
        throw AssistantError("Failed to parse AI response: " + reply.error().text());
      }
      emit("done", std::nullopt);
      return;
    }
    if (reply->choices.empty()) throw AssistantError("AI provider returned no choices.");
    std::string text = join_content_parts(reply->choices.front().message.content);
    if (!model_) model_ = reply->model;
    if (!text.empty()) emit("delta", text);
    emit("done", std::nullopt);
  }

  // The decoder and the normalizer are kept for the whole stream, so bytes have to pass through
  // them in the order of arrival.
  void append(std::string_view bytes) { normalizer_.feed(decoder_.decode(bytes), pending_); }
  // Runs after the last bytes and before the final drain, so text the decoder gives at its end is
  // searched too.
  void finish_text() { normalizer_.feed(decoder_.finish(), pending_); }

 private:
  std::string id_;
  hm::host::EventSink& events_;
  std::optional<std::string> model_;
  std::string pending_;
  size_t scanned_ = 0;  // bytes of `pending_` already searched for a pair
  std::string text_;    // text of the chunks handled, not yet sent
  hm::text::Utf8StreamDecoder decoder_;
  LineEndingNormalizer normalizer_;
  bool streamed_text_ = false;
};

// Takes the stream out of the registry on each way out: return, exception or destruction of the
// coroutine. The callback is cleared first; the entry goes only if it is still this stream's.
struct RegistryEntryGuard {
  std::shared_ptr<AssistantRequestRegistry> registry;
  std::string id;
  std::shared_ptr<CancelSignal> signal;
  ~RegistryEntryGuard() {
    signal->on_fire(nullptr);
    registry->remove_if_same(id, signal);
  }
};

}  // namespace

boost::asio::awaitable<void> request_assistant_completion_stream(std::string request_id,
                                                                 AssistantCompletionRequest request,
                                                                 std::shared_ptr<AssistantRequestRegistry> registry,
                                                                 hm::host::EventSink& events,
                                                                 std::string window_label) {
  // Checked before insert, so a request with blank fields does not cancel a running stream of the
  // same id.
  validate_assistant_request(request.endpoint, request.api_key, request.model);
  auto created = http::Client::create(http::time_limit(http::Limit::assistant_stream));
  if (auto* error = std::get_if<std::string>(&created)) throw AssistantError("Failed to create AI client: " + *error);
  http::Client client = std::get<http::Client>(created);

  auto signal = std::make_shared<CancelSignal>();
  // Registered before the transfer starts; a cancel in between is remembered by the signal and
  // takes effect when on_fire is called.
  registry->insert(request_id, signal, std::move(window_label));
  RegistryEntryGuard guard{registry, request_id, signal};

  http::TransferHandle transfer = client.start(build_chat_request(request, true));
  // The callback must not keep the transfer alive. The handle is declared after guard and so
  // destroyed before it, and a cancel in that gap may find the transfer gone.
  std::weak_ptr<http::Transfer> weak = transfer.transfer();
  signal->on_fire([weak] {
    if (auto t = weak.lock()) t->cancel();
  });

  http::ResponseHead head;
  for (bool have_head = false; !have_head;) {
    http::Event event = co_await transfer.next();
    switch (event.kind) {
      case http::Event::Kind::head:
        head = std::move(event.head);
        have_head = true;
        break;
      case http::Event::Kind::cancelled:
        throw AssistantError("AI Help request stopped.");
      case http::Event::Kind::failed:
        throw AssistantError("AI request failed: " + event.error);
      default:
        throw AssistantError("AI request failed: the connection ended without a response");
    }
  }

  if (!is_success(head.status)) {
    signal->on_fire(nullptr);  // the error body is read to its end, whatever happens meanwhile
    http::WholeResponse response;
    response.head = head;
    for (bool done = false; !done;) {
      http::Event event = co_await transfer.next();
      switch (event.kind) {
        case http::Event::Kind::data:
          response.body += event.data;
          break;
        case http::Event::Kind::end:
          done = true;
          break;
        // The part received so far stays in response.body; read_body_text uses it unless it is
        // empty or the size limit was passed.
        default:
          response.body_error = event.kind == http::Event::Kind::failed ? event.error : "request cancelled";
          response.too_large = event.too_large;
          done = true;
      }
    }
    std::string body = read_body_text(response, "AI response");
    throw AssistantError(provider_error_text(head.status, body, "AI provider returned"));
  }

  Stream stream(request_id, events);
  // What was read before the stream ends, fails or stops still goes out.
  auto read_through = [&stream] {
    try {
      return stream.drain_blocks();
    } catch (const AssistantError&) {
      stream.emit_text();
      throw;
    }
  };
  for (;;) {
    http::Event event = co_await transfer.next();
    switch (event.kind) {
      case http::Event::Kind::data:
        stream.append(event.data);
        if (read_through()) co_return;
        // Text is held while more events are waiting and sent once none are, or when 262144 bytes
        // have gathered. The size is compared after the whole piece is drained.
        if (!transfer.has_next() || stream.unsent_text() >= kMostTextPerEvent) stream.emit_text();
        break;
      case http::Event::Kind::end:
        // The order matters: finish the decoder, take the last complete blocks, send their text,
        // then judge the rest, since handle_rest looks at streamed_text_.
        stream.finish_text();
        if (read_through()) co_return;
        stream.emit_text();
        stream.handle_rest();
        co_return;
      case http::Event::Kind::cancelled:
        stream.emit_text();
        throw AssistantError("AI Help request stopped.");
      case http::Event::Kind::failed:
        stream.emit_text();
        throw AssistantError("Failed while reading streamed AI response: " + event.error);
      case http::Event::Kind::head:
        break;
    }
  }
}

}  // namespace hm::assistant
