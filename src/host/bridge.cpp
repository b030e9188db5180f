// The page bridge: calls from the app's pages, their replies, refused calls.
#include "host/app_impl.h"

#include <chrono>
#include <string_view>

#include "host/bridge_message.h"
#include "host/log.h"
#include "host/windows.h"

namespace hm::host {

namespace {

// One page call's reply: answered on the main thread, whichever thread answers.
class PageReply : public Reply {
 public:
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PageReply() override {
    // A command that dropped its responder without answering still answers once.
    if (!answered_) send('e', "the command ended without an answer");
    // The last reference may drop on any thread; release the WebKit objects on the main loop.
    auto* reply = reply_;
    auto* context = context_;
    on_main([reply, context] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  void resolve(nlohmann::json value) override { send('o', safe_dump(value)); }
  void reject(std::string error) override { send('e', error); }
  void resolve_json_text(std::string text) override { send('o', text); }

 private:
  // The page reads the first character: 'o' for a value, 'e' for an error.
  void send(char tag, std::string_view body) {
    std::string text;
    text.reserve(body.size() + 1);
    text += tag;
    text += body;
    answered_ = true;
    auto* reply = webkit_script_message_reply_ref(reply_);
    auto* context = JSC_CONTEXT(g_object_ref(context_));
    on_main([reply, context, text = std::move(text)] {
      GBytes* bytes = g_bytes_new(text.data(), text.size());
      JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
      webkit_script_message_reply_return_value(reply, value);
      g_object_unref(value);
      g_bytes_unref(bytes);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
  bool answered_ = false;
};

}  // namespace

void App::Impl::handle_message(Window* w, JSCValue* message, WebKitScriptMessageReply* reply) {
  // A call that does not come from the top frame of one of our own pages in one of the
  // app's own windows (it lacks the window's key) has no effect and gets no answer.
  const char* page = webkit_web_view_get_uri(w->view);
  if (!w->app_window || !page || !is_own_page(page)) {
    hold_unanswered(reply);
    return;
  }
  DecodedBridgeMessage decoded;
  if (jsc_value_is_string(message)) {
    GBytes* bytes = jsc_value_to_string_as_bytes(message);
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    decoded = decode_bridge_message(std::string_view(data ? data : "", size));
    g_bytes_unref(bytes);
  } else {
    decoded.error = "invalid bridge message: not a text";
  }
  // A readable call with a missing or wrong key is held; one that could not carry a key
  // (not a text, not JSON, not an object, too large) is refused with its reason.
  if (decoded.key ? !same_key(*decoded.key, w->key) : decoded.message.has_value()) {
    hold_unanswered(reply);
    return;
  }
  Responder responder(std::make_shared<PageReply>(reply, jsc_value_get_context(message)));
  if (!decoded.message) {
    responder.fail(decoded.error);
    return;
  }
  Call call;
  call.command = std::move(decoded.message->command);
  call.window_label = w->label;
  call.app = self;
  call.bytes_payload = decoded.message->bytes_payload;
  call.args = std::move(decoded.message->args);

  if (call.command == "__hm_first_script") {
    {
      std::lock_guard lock(times_mutex);
      if (!times.first_page_script) {
        times.first_page_script = std::chrono::steady_clock::now();
        logger("host")->info("first page script in window \"{}\" {:.1f} ms after launch", w->label,
                             std::chrono::duration<double, std::milli>(*times.first_page_script - times.process_start).count());
      }
    }
    responder.ok(nullptr);
    return;
  }
  if (call.command.rfind("plugin:", 0) == 0) {
    auto bar = call.command.find('|');
    if (bar != std::string::npos) {
      std::string name = call.command.substr(7, bar - 7);
      std::string command = call.command.substr(bar + 1);
      if (name == "event" && (command == "emit" || command == "emit_to")) {
        // Events between pages: the same queue, names and order as native events.
        try {
          std::string event = call.text("event");
          nlohmann::json payload = call.json_or_null("payload").value_or(nullptr);
          auto error = command == "emit" ? events->emit(event, std::move(payload))
                                         : events->emit_to(call.text("label"), event, std::move(payload));
          if (error) {
            responder.fail(*error);
          } else {
            responder.ok(nullptr);
          }
        } catch (const std::exception& e) {
          responder.fail(e.what());
        }
        return;
      }
      if (name == "window") {
        try {
          window_command(w, call, command, responder);
        } catch (const std::exception& e) {
          responder.fail(e.what());
        }
        return;
      }
      for (auto& plugin : plugins) {
        if (plugin.name != name || !plugin.handle) continue;
        try {
          if (plugin.handle(call, command, responder)) return;
        } catch (const std::exception& e) {
          responder.fail(e.what());
          return;
        }
      }
    }
    responder.fail(CommandTable::not_found_error(call.command));
    return;
  }
  std::string name = call.command;
  if (!commands.dispatch(std::move(call), responder)) responder.fail(CommandTable::not_found_error(name));
}

void App::Impl::hold_unanswered(WebKitScriptMessageReply* reply) {
  // Keeping the reply open means the caller's promise never settles. A flood cannot grow
  // memory: past the limit the oldest held call is refused with a text that tells nothing,
  // never released (a released reply would settle its promise as a success).
  unanswered.push_back(webkit_script_message_reply_ref(reply));
  if (unanswered.size() > kMaxHeldCalls) {
    WebKitScriptMessageReply* oldest = unanswered.front();
    unanswered.pop_front();
    webkit_script_message_reply_return_error_message(oldest, kRefusedCallError);
    webkit_script_message_reply_unref(oldest);
  }
}

}  // namespace hm::host
