// The GTK 3 + WebKitGTK 4.1 side of the application layer.
#include "host/app.h"

#include <utility>

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>

#include "assets/asset_table.h"
#include "host/log.h"
#include "host/opener.h"
#include "host/windows.h"
#include "runtime/runtime.h"

namespace hm::host {

namespace {

constexpr const char* kScheme = "harrowmint";
// The signal name in build_window spells this out again as "::hm"; the two must stay the same or
// page messages reach no handler.
constexpr const char* kHandlerName = "hm";

// Runs `fn` on the main loop: at once when already there, else queued.
void on_main(std::function<void()> fn) {
  // The function lives on the heap because the caller may have returned before the loop gets to
  // it. GLib calls the second lambda when the source is finished, which frees it.
  auto* heap = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Invalid UTF-8 inside strings becomes the replacement character. The library's default handler
// would throw instead, and a single bad byte from native code would lose the whole answer or
// event.
std::string safe_dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One page call's reply: answered on the main thread, whichever thread answers.
class PageReply : public Reply {
 public:
  // Takes its own reference to both objects, since the answer may come long after the signal
  // handler that received them has returned. The destructor gives both back.
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PageReply() override {
    // A command that dropped its responder without answering still answers once.
    if (!answered_) send("ethe command ended without an answer");
    // The last reference may drop on any thread; release the WebKit objects on the main loop.
    auto* reply = reply_;
    // Local copies, because the lambda may run when this object is already gone.
    auto* context = context_;
    on_main([reply, context] {
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  }
  // The first letter tells the outcome: "o" is followed by the JSON text of the answer, "e" by the
  // plain error text. An answer of {"a":1} is sent as o{"a":1}.
  void resolve(nlohmann::json value) override { send("o" + safe_dump(value)); }
  void reject(std::string error) override { send("e" + std::move(error)); }
  void resolve_json_text(std::string text) override { send("o" + std::move(text)); }

 private:
  void send(std::string text) {
    answered_ = true;
    // The queued function gets references of its own, so it does not depend on this object still
    // existing when the loop runs it.
    auto* reply = webkit_script_message_reply_ref(reply_);
    auto* context = JSC_CONTEXT(g_object_ref(context_));
    on_main([reply, context, text = std::move(text)] {
      // The bytes carry their length, so a zero byte in an error text does not cut it short.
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

// One native window and its web view. build_window creates it, and the window's "destroy" handler
// takes it out of App::Impl::windows and deletes it, so a pointer to it must not be kept across a
// return to the main loop; look the label up again instead.
struct Window {
  App::Impl* app = nullptr;
  std::string label;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  // A reference of our own, released in the "destroy" handler.
  WebKitUserContentManager* content = nullptr;
  bool app_window = false;  // one of the app's own windows: bridge, events, own pages only
  // Stays empty for windows that are not app windows.
  std::string key;          // the bridge key its pages send with every call
  std::string home_uri;     // the page it was opened on
  int min_width = 0;
  int min_height = 0;
};

// What a new window looks like.
struct NewWindow {
  std::string label;
  std::string title;
  std::string uri;
  int width = 800;
  int height = 600;
  int min_width = 0;  // 0: no minimum
  int min_height = 0;
  bool center = false;
  // Borrowed, and used only while build_window runs.
  Window* parent = nullptr;
};

// The queue between native code and the pages. Emitting checks the name, turns the event into text
// on the caller's thread and appends it under the lock; no WebKit object is touched there. flush
// runs on the main loop and passes the text on to App::Impl::deliver for each window concerned.
class PageEvents : public EventSink {
 public:
  explicit PageEvents(App::Impl& app) : app_(app) {}
  std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override {
    return push({}, event, payload);
  }
  std::optional<std::string> emit_to(std::string_view label, std::string_view event,
                                     nlohmann::json payload) override {
    return push(std::string(label), event, payload);
  }
  std::optional<std::string> emit_json_text(std::string_view event, std::string json_text) override {
    // The name is put between quotes without escaping, so it has to pass the check first.
    // json_text is joined in as it stands and must be one complete JSON value, because it shares a
    // batch with other events.
    if (!is_valid_event_name(event)) return invalid_event_name_error(event);
    return push_item({}, "[\"" + std::string(event) + "\"," + json_text + "]");
  }
  void set_batching(bool on) { batching_ = on; }
  void flush();

 private:
  struct Pending {
    std::string label;  // empty: every window
    std::string item;   // the JSON text [name, payload]
  };
  std::optional<std::string> push(std::string label, std::string_view event, const nlohmann::json& payload) {
    if (!is_valid_event_name(event)) return invalid_event_name_error(event);
    return push_item(std::move(label), "[\"" + std::string(event) + "\"," + safe_dump(payload) + "]");
  }
  // `item` is the JSON text [name, payload].
  std::optional<std::string> push_item(std::string label, std::string item) {
    bool schedule = false;
    {
      std::lock_guard lock(mutex_);
      // Queueing and the scheduled_ test share one locked section. The first push after a flush
      // sets the flag and adds the idle source; later pushes only append. Three events before the
      // next turn thus give one flush with three items, in the order they were queued.
      queue_.push_back({std::move(label), std::move(item)});
      if (!scheduled_) scheduled_ = schedule = true;
    }
    // The source is added after the lock is released. Its priority is G_PRIORITY_DEFAULT because
    // the usual idle priority would let events wait behind GTK's redrawing.
    if (schedule) {
      // One flush per main-loop turn takes everything queued until then.
      g_idle_add_full(
          G_PRIORITY_DEFAULT,
          [](gpointer self) -> gboolean {
            static_cast<PageEvents*>(self)->flush();
            return G_SOURCE_REMOVE;
          },
          this, nullptr);
    }
    // No error means the event is queued, not that a page got it: a label that names no window at
    // flush time is passed over silently.
    return std::nullopt;
  }

  App::Impl& app_;
  std::mutex mutex_;
  // Guarded by mutex_, as is scheduled_.
  std::vector<Pending> queue_;
  bool scheduled_ = false;
  std::atomic<bool> batching_{true};
};

// The state behind App. GTK and WebKit callbacks get a raw pointer to it, so it has to outlive
// them and keep its address, which the unique_ptr in App provides. The map of windows has no lock
// of its own; the window callbacks read and change it on the main loop.
struct App::Impl {
  App* self = nullptr;
  AppConfig config;
  ManagedState state;
  CommandTable commands;
  std::vector<Plugin> plugins;
  SetupHook setup;
  RunEventHook on_event;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<PageEvents> events;
  GtkApplication* gtk_app = nullptr;
  WebKitWebContext* context = nullptr;
  WebKitWebsiteDataManager* data_manager = nullptr;
  // Keyed by label and therefore sorted by it, which is also the order of the "list" answer. The
  // pointers become invalid when a window is destroyed, and the entry goes at the same time.
  std::map<std::string, Window*> windows;
  std::atomic<int> exit_code{0};
  bool activated = false;
  bool loop_ended = false;
  std::deque<WebKitScriptMessageReply*> unanswered;  // refused calls, held so they never settle
  StartupTimes times;
  std::mutex times_mutex;

  Window* find_window(const std::string& label) {
    auto it = windows.find(label);
    return it == windows.end() ? nullptr : it->second;
  }

  void deliver(Window* w, const std::string& batch) {
    // Only the top frame of the app's own pages in the app's own windows hears events.
    if (!w->app_window) return;
    // The address is looked at for each delivery, not when the event was queued, as the view may
    // have moved to another page in between.
    const char* uri = webkit_web_view_get_uri(w->view);
    if (!uri || !is_own_page(uri)) return;
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
    // The batch travels as the argument b and not as part of the script's source, so quotes and
    // line breaks in it need no escaping.
    g_variant_builder_add(&builder, "{sv}", "b", g_variant_new_string(batch.c_str()));
    // The builder returns a floating reference. Taking it here and dropping it after the call
    // leaves one clear owner.
    GVariant* args = g_variant_ref_sink(g_variant_builder_end(&builder));
    // The script looks for the bridge object before using it, so a document without it drops the
    // batch without a script error. The callback collects the result only to free it; a failed
    // delivery is not repeated.
    webkit_web_view_call_async_javascript_function(
        w->view, "window.__HARROWMINT__ && window.__HARROWMINT__.deliver(b)", -1, args,
        nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer) {
          GError* error = nullptr;
          JSCValue* value =
              webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (value) g_object_unref(value);
          if (error) g_error_free(error);
        },
        nullptr);
    g_variant_unref(args);
  }

  void handle_message(Window* w, JSCValue* message, WebKitScriptMessageReply* reply);
  void serve_asset(WebKitURISchemeRequest* request);
  Window* create_window(const WindowConfig& wc);
  Window* build_window(const NewWindow& nw);
  void window_command(Window* caller, const Call& call, const std::string& command, Responder responder);
  void hold_unanswered(WebKitScriptMessageReply* reply);
  void activate();
};

void PageEvents::flush() {
  // The queue is taken whole under the lock and delivered without it, so other threads can go on
  // emitting. Clearing scheduled_ in the same section means that an event pushed after the swap
  // adds a new flush and is not left behind.
  std::vector<Pending> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    scheduled_ = false;
  }
  if (batch.empty()) return;
  if (!batching_) {
    // Without batching each event still goes out as a list, of one item, so the page gets the same
    // shape either way.
    for (auto& p : batch) {
      for (auto& [label, w] : app_.windows)
        if (p.label.empty() || p.label == label) app_.deliver(w, "[" + p.item + "]");
    }
    return;
  }
  for (auto& [label, w] : app_.windows) {
    // With ["a",1] for every window and ["b",2] for "main", the window "main" gets
    // [["a",1],["b",2]] in one call and the others get [["a",1]].
    std::string text = "[";
    for (auto& p : batch) {
      if (!p.label.empty() && p.label != label) continue;
      if (text.size() > 1) text += ',';
      text += p.item;
    }
    // Only the opening bracket means that no event was for this window, so no script is run in it.
    if (text.size() == 1) continue;
    text += ']';
    app_.deliver(w, text);
  }
}

// Routes one page call. A message from the wrong page or without the right key is refused first.
// What passes goes to the first-script mark, the built-in event and window commands, the
// registered plugins or the command table. From the creation of the responder on, a path that
// forgets to answer still ends in an error, sent by the destructor of PageReply.
void App::Impl::handle_message(Window* w, JSCValue* message, WebKitScriptMessageReply* reply) {
  nlohmann::json msg;
  if (jsc_value_is_string(message)) {
    char* raw = jsc_value_to_string(message);
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // is refused below. A message that is not a string leaves msg null, with the same result.
    msg = nlohmann::json::parse(raw, nullptr, false);
    g_free(raw);
  }
  // A call that does not come from the top frame of one of our own pages in one of the
  // app's own windows (it lacks the window's key) has no effect and gets no answer.
  const char* page = webkit_web_view_get_uri(w->view);
  auto key = msg.is_object() ? msg.find("k") : msg.end();
  // The order of the tests matters: key is used only once msg is known to be an object and the
  // entry to exist, and its text is read only when it is a string.
  if (!w->app_window || !page || !is_own_page(page) || !msg.is_object() || key == msg.end() || !key->is_string() ||
      !same_key(key->get<std::string>(), w->key)) {
    hold_unanswered(reply);
    return;
  }
  Responder responder(std::make_shared<PageReply>(reply, jsc_value_get_context(message)));
  if (!msg.contains("c") || !msg["c"].is_string()) {
    responder.fail("invalid bridge message");
    return;
  }
  Call call;
  call.command = msg["c"].get<std::string>();
  call.window_label = w->label;
  call.app = self;
  // For a call marked "bytes" the "a" member is not looked at. Without either, args keeps its
  // default value.
  if (msg.value("bytes", false)) {
    call.bytes_payload = true;
  } else if (auto it = msg.find("a"); it != msg.end()) {
    call.args = std::move(*it);
  }

  if (call.command == "__hm_first_script") {
    {
      std::lock_guard lock(times_mutex);
      // Only the first report counts; a reload or a second window leaves the time as it is.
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
      // In "plugin:event|emit" the prefix takes 7 characters and the bar is at 12, so the name is
      // the 5 characters "event" and the command is "emit". Without a bar the call falls through
      // to the not-found error.
      std::string name = call.command.substr(7, bar - 7);
      std::string command = call.command.substr(bar + 1);
      if (name == "event" && (command == "emit" || command == "emit_to")) {
        // Events between pages: the same queue, names and order as native events.
        try {
          std::string event = call.text("event");
          // An absent payload is sent to the listeners as null.
          nlohmann::json payload = call.json_or_null("payload").value_or(nullptr);
          auto error = command == "emit" ? events->emit(event, std::move(payload))
                                         : events->emit_to(call.text("label"), event, std::move(payload));
          if (error) {
            responder.fail(*error);
          } else {
            responder.ok(nullptr);
          }
        } catch (const std::exception& e) {
          // A bad argument is reported by an exception. It has to become a reply here, since it
          // must not unwind into the C code that raised the signal.
          responder.fail(e.what());
        }
        return;
      }
      // These commands are answered before the plugin loop, so a registered plugin called "window"
      // would never be asked. For "event" only emit and emit_to are taken here; its other commands
      // go on to the plugins.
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
          // A plugin that returns false has declined, and the next one with the same name is
          // tried. When none accepts, the page gets the not-found error.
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
  // The call is moved into dispatch, so the name for the error text is copied beforehand.
  std::string name = call.command;
  if (!commands.dispatch(std::move(call), responder)) responder.fail(CommandTable::not_found_error(name));
}

// Answers a page's request for one of the app's own files. A missing asset table and an unknown
// key end the same way, in a 404 with a short text, so the request always finishes.
void App::Impl::serve_asset(WebKitURISchemeRequest* request) {
  std::string key = hm::assets::asset_key_for_path(webkit_uri_scheme_request_get_uri(request));
  std::optional<std::string> body = config.assets ? config.assets->lookup(key) : std::nullopt;
  int status = 200;
  std::string type(hm::assets::mime_type_for(key));
  if (!body) {
    status = 404;
    body = "asset not found: " + key;
    type = "text/plain; charset=utf-8";
  }
  // The body is not copied into the GBytes: it points into this heap string, which is deleted with
  // the last reference. WebKit may still be reading the stream after this function has returned.
  auto* holder = new std::string(std::move(*body));
  GBytes* bytes = g_bytes_new_with_free_func(holder->data(), holder->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, holder);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, status, status == 200 ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
  // Keeps the web view from storing the answer, so the asset table is asked again on each load.
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The request holds what it needs by now, so only our own references are dropped. The headers
  // are not among them, as they were given away above.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

Window* App::Impl::create_window(const WindowConfig& wc) {
  NewWindow nw;
  nw.label = wc.label;
  nw.title = wc.title;
  // The page is a path without a leading slash: "index.html" is loaded from the origin followed by
  // "/index.html".
  nw.uri = std::string(kOwnOrigin) + "/" + wc.page;
  nw.width = wc.width;
  nw.height = wc.height;
  nw.min_width = wc.min_width;
  nw.min_height = wc.min_height;
  return build_window(nw);
}

namespace {

// Gives null when any link of the chain is missing, which send_to_browser takes as nothing to
// open.
const char* request_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
  return request ? webkit_uri_request_get_uri(request) : nullptr;
}

// A new window or window.open never opens inside the app: web addresses go to the
// system's browser, anything else is dropped.
void send_to_browser(const char* uri) {
  if (uri && is_web_address(uri)) open_with_system(uri);
}

// TRUE tells WebKit that the decision has been made here, FALSE leaves it to the default handling.
// Plain navigation actions get FALSE; app windows are held to their own pages one step later, at
// the response.
gboolean decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    send_to_browser(request_uri(action));
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE && w->app_window) {
    // The top frame of an app window shows only our own pages; a framed site that
    // navigates it is refused and the address goes to the system's browser.
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    // Only a response decision tells whether the resource is the top frame's document. Framed
    // pages and subresources pass here untouched.
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri && is_own_page(uri)) return FALSE;
    logger("host")->warn("window \"{}\" refused to leave the app for {}", w->label, uri ? uri : "(none)");
    send_to_browser(uri);
    // Ignoring the response leaves the page that is showing in place.
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void App::Impl::hold_unanswered(WebKitScriptMessageReply* reply) {
  // Keeping the reply open means the caller's promise never settles; the oldest held
  // replies are let go after a while so a flood cannot grow memory.
  unanswered.push_back(webkit_script_message_reply_ref(reply));
  // At most 256 stay held: the 257th call releases the first.
  if (unanswered.size() > 256) {
    webkit_script_message_reply_unref(unanswered.front());
    unanswered.pop_front();
  }
}

// Builds the native window, its web view and the Window record that ties them together. The page
// scripts and signal handlers are in place before the first load, so even the first document has
// the bridge and is subject to the checks. The label must be free, as its entry in the map is
// simply set.
Window* App::Impl::build_window(const NewWindow& nw) {
  auto* w = new Window;
  w->app = this;
  w->label = nw.label;
  // The label alone decides this, and the bridge, the clipboard access and the navigation checks
  // below all hang on it.
  w->app_window = is_app_window_label(nw.label);
  w->home_uri = nw.uri;
  w->min_width = nw.min_width;
  w->min_height = nw.min_height;
  w->content = webkit_user_content_manager_new();

  if (w->app_window) {
    // Only the app's own windows get the message handler and the page scripts; web-page
    // windows show outside pages with neither.
    w->key = new_bridge_key();
    webkit_user_content_manager_register_script_message_handler_with_reply(w->content, kHandlerName, nullptr);
    g_signal_connect(w->content, "script-message-with-reply-received::hm",
                     G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer data) -> gboolean {
                       auto* win = static_cast<Window*>(data);
                       win->app->handle_message(win, message, reply);
                       // TRUE means the reply is taken care of; it may be given later, through the
                       // reference that handle_message has taken.
                       return TRUE;
                     }),
                     w);
    auto add_script = [&](const std::string& source) {
      // Top frame only, so the window's key is not handed to framed sites, and at document start,
      // so the bridge exists before the page's own scripts run.
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(w->content, script);
      webkit_user_script_unref(script);
    };
    // Added ahead of the plugins' scripts, which may build on the bridge.
    add_script(bridge_page_script(nw.label, w->key));
    for (const auto& plugin : plugins)
      if (!plugin.page_script.empty()) add_script(plugin.page_script);
  }

  // The context, the content manager and the automation flag can only be given when the view is
  // constructed, so they are passed here and not set afterwards.
  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         w->content, "is-controlled-by-automation", config.automation ? TRUE : FALSE,
                                         nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(w->view);
  webkit_settings_set_enable_developer_extras(settings, config.automation ? TRUE : FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, w->app_window ? TRUE : FALSE);

  g_signal_connect(w->view, "decide-policy", G_CALLBACK(decide_policy), w);
  g_signal_connect(w->view, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer) -> GtkWidget* {
                     send_to_browser(request_uri(action));
                     // Without a view to return, the page's window.open gets no window.
                     return nullptr;
                   }),
                   w);
  if (w->app_window) {
    // Last line of defence: a top-level document that is not ours (about:blank opened by
    // a framed site, say) is replaced by the window's own page.
    g_signal_connect(w->view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
                       // From the commit on, the view's address is that of the new document;
                       // earlier events would test an address that may still change.
                       if (event != WEBKIT_LOAD_COMMITTED) return;
                       auto* win = static_cast<Window*>(data);
                       const char* uri = webkit_web_view_get_uri(view);
                       if (uri && is_own_page(uri)) return;
                       logger("host")->warn("window \"{}\" left the app for {}; reloading its page", win->label,
                                            uri ? uri : "(none)");
                       std::string home = win->home_uri;
                       webkit_web_view_load_uri(view, home.c_str());
                     }),
                     w);
  }

  w->window = gtk_application_window_new(gtk_app);
  gtk_window_set_title(GTK_WINDOW(w->window), nw.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(w->window), nw.width, nw.height);
  if (nw.min_width > 0 || nw.min_height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = nw.min_width;
    geometry.min_height = nw.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(w->window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  if (nw.parent) gtk_window_set_transient_for(GTK_WINDOW(w->window), GTK_WINDOW(nw.parent->window));
  if (nw.center) gtk_window_set_position(GTK_WINDOW(w->window), nw.parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  // The container takes over the view's floating reference, so the view lives as long as its
  // window and is never released separately.
  gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));

  // A page (or WebDriver's DELETE /session) asking to close its window.
  g_signal_connect(w->view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     // Destroying the window runs the handler below, so a close by the page and
                     // one by the user share the same cleanup.
                     gtk_widget_destroy(static_cast<Window*>(data)->window);
                   }),
                   w);
  g_signal_connect(w->window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* win = static_cast<Window*>(data);
                     Impl* impl = win->app;
                     impl->windows.erase(win->label);
                     // Worked out before the record is deleted, because it needs the label.
                     bool main = win->label == impl->config.main_window.label;
                     g_object_unref(win->content);
                     delete win;
                     // Closing the main window quits the app, the same way as the menu's quit.
                     if (main && !impl->loop_ended) impl->self->request_exit(0);
                   }),
                   w);
  windows[nw.label] = w;

  webkit_web_view_load_uri(w->view, nw.uri.c_str());
  gtk_widget_show_all(w->window);
  return w;
}

// Carries out the window commands for the page in `caller`. Each branch answers or throws;
// handle_message turns what is thrown into the error reply, which is why `existing` can be used in
// the middle of a branch.
void App::Impl::window_command(Window* caller, const Call& call, const std::string& command, Responder responder) {
  // Null when the window has no parent or the parent is not in the map.
  auto label_of = [&](GtkWindow* gw) -> nlohmann::json {
    for (auto& [label, other] : windows)
      if (GTK_WINDOW(other->window) == gw) return label;
    return nullptr;
  };
  auto existing = [&](const std::string& label) {
    Window* w = find_window(label);
    if (!w) throw CommandError(window_not_found_error(label));
    return w;
  };
  if (command == "create") {
    WindowRequest r = parse_window_request(call);
    // Checked before anything is built: a second window under the same label would take over the
    // map entry of the living one.
    if (find_window(r.label)) throw CommandError(window_exists_error(r.label));
    NewWindow nw;
    nw.label = r.label;
    nw.title = r.title;
    nw.uri = window_page_uri(r.label, r.url);
    nw.width = r.width;
    nw.height = r.height;
    nw.min_width = r.min_width.value_or(0);
    nw.min_height = r.min_height.value_or(0);
    nw.center = r.center;
    // An unknown parent throws here, before any native window exists, so a failed create leaves
    // nothing behind.
    if (r.transient_for) nw.parent = existing(*r.transient_for);
    build_window(nw);
    responder.ok(nullptr);
  } else if (command == "show") {
    Window* w = existing(call.text("label"));
    // The three calls cover a window that is minimised, hidden or behind others.
    gtk_window_deiconify(GTK_WINDOW(w->window));
    gtk_widget_show(w->window);
    gtk_window_present(GTK_WINDOW(w->window));
    responder.ok(nullptr);
  } else if (command == "navigate") {
    std::string label = call.text("label");
    Window* w = existing(label);
    // The page's url does not go to the view directly; as for "create", window_page_uri makes the
    // address from it and the label.
    std::string uri = window_page_uri(label, call.text("url"));
    webkit_web_view_load_uri(w->view, uri.c_str());
    responder.ok(nullptr);
  } else if (command == "list") {
    nlohmann::json labels = nlohmann::json::array();
    for (auto& [label, w] : windows) labels.push_back(label);
    responder.ok(std::move(labels));
  } else if (command == "close") {
    // The reply belongs to the view that is about to go, so it is sent first.
    responder.ok(nullptr);
    // After the answer, outside the page's own message handling.
    struct Pending {
      Impl* impl;
      // The label and not a pointer, because the window may be closed in another way before the
      // idle function runs; the lookup then finds nothing and the close has no effect.
      std::string label;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* p = static_cast<Pending*>(data);
          if (Window* w = p->impl->find_window(p->label)) gtk_widget_destroy(w->window);
          return G_SOURCE_REMOVE;
        },
        new Pending{this, caller->label}, [](gpointer data) { delete static_cast<Pending*>(data); });
  } else if (command == "set_title") {
    // Acts on the calling window, so no label is read.
    gtk_window_set_title(GTK_WINDOW(caller->window), call.text("title").c_str());
    responder.ok(nullptr);
  } else if (command == "info" && config.automation) {
    // Test-only: what the windowing layer holds for a window.
    Window* w = existing(call.text("label"));
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(w->window), &width, &height);
    const char* uri = webkit_web_view_get_uri(w->view);
    responder.ok({{"label", w->label},
                  {"title", gtk_window_get_title(GTK_WINDOW(w->window)) ? gtk_window_get_title(GTK_WINDOW(w->window)) : ""},
                  {"uri", uri ? uri : ""},
                  {"width", width},
                  {"height", height},
                  {"minWidth", w->min_width},
                  {"minHeight", w->min_height},
                  {"transientFor", label_of(gtk_window_get_transient_for(GTK_WINDOW(w->window)))},
                  {"appWindow", w->app_window},
                  {"visible", gtk_widget_get_visible(w->window) ? true : false}});
  } else {
    // "info" also ends here when automation is off, and looks like any unknown command.
    responder.fail(CommandTable::not_found_error(call.command));
  }
}
void App::Impl::activate() {
  // GTK can send "activate" more than once; the setup hook and the main window must come only
  // once.
  if (activated) return;
  activated = true;
  logger("host")->debug("event loop ready {:.1f} ms after launch",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - times.process_start).count());
  if (setup) {
    std::optional<std::string> error;
    try {
      // The hook may report a failure by its return value or by throwing, and both lead to the
      // same end below.
      error = setup(*self);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (error) {
      std::fprintf(stderr, "setup hook failed: %s\n", error->c_str());
      std::fflush(stderr);
      // Ends the process at once, without the exit hook or any destructor, so the message is
      // flushed first.
      std::abort();
    }
  }
  auto since_launch = [this] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - times.process_start).count();
  };
  logger("host")->debug("setup hook done {:.1f} ms after launch", since_launch());
  // The main window comes after the hook, so its page can count on what the hook has set up, and
  // the ready event follows once the window exists.
  create_window(config.main_window);
  logger("host")->debug("main window created {:.1f} ms after launch", since_launch());
  if (on_event) on_event(*self, RunEvent::ready);
}

App::App() : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  // A first value, which set_process_start can replace with an earlier moment.
  impl_->times.process_start = std::chrono::steady_clock::now();
  impl_->events = std::make_unique<PageEvents>(*impl_);
}

App::~App() {
  // The runtime stops first, while the objects its work might use still exist. Each pointer is
  // tested because build may have returned early or not have been called.
  if (impl_->runtime) impl_->runtime->stop();
  if (impl_->context) g_object_unref(impl_->context);
  if (impl_->data_manager) g_object_unref(impl_->data_manager);
  if (impl_->gtk_app) g_object_unref(impl_->gtk_app);
}

void App::add_plugin(Plugin plugin) { impl_->plugins.push_back(std::move(plugin)); }
void App::set_setup_hook(SetupHook hook) { impl_->setup = std::move(hook); }
CommandTable& App::commands() { return impl_->commands; }
ManagedState& App::state() { return impl_->state; }
EventSink& App::events() { return *impl_->events; }
// Usable only after build has succeeded, which creates the runtime as its last step.
Runtime& App::runtime() { return *impl_->runtime; }
void App::set_event_batching(bool on) { impl_->events->set_batching(on); }

StartupTimes App::startup_times() const {
  std::lock_guard lock(impl_->times_mutex);
  return impl_->times;
}

// Measures in milliseconds how long a batch takes to the page and back, by one of two routes:
// written into a script's source, or passed as an argument as deliver does. An unknown label
// answers -1 at once.
void App::probe_delivery(const std::string& label, std::string batch, bool script,
                         std::function<void(double)> done) {
  Window* w = impl_->find_window(label);
  if (!w) {
    done(-1);
    return;
  }
  struct Probe {
    std::chrono::steady_clock::time_point start;
    std::function<void(double)> done;
  };
  auto* probe = new Probe{std::chrono::steady_clock::now(), std::move(done)};
  auto finished = +[](GObject* source, GAsyncResult* result, gpointer data) {
    auto* p = static_cast<Probe*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (value) g_object_unref(value);
    if (error) g_error_free(error);
    // Called after a script error too, so a time says that the round trip has ended, not that the
    // page took the batch.
    p->done(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p->start).count());
    delete p;
  };
  if (script) {
    // Dumping the text as JSON gives a quoted and escaped string literal that can stand in the
    // script.
    std::string text = "window.__HARROWMINT__.deliver(" + nlohmann::json(batch).dump() + ")";
    webkit_web_view_evaluate_javascript(w->view, text.data(), static_cast<gssize>(text.size()), nullptr, nullptr,
                                        nullptr, finished, probe);
    return;
  }
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&builder, "{sv}", "b", g_variant_new_string(batch.c_str()));
  webkit_web_view_call_async_javascript_function(w->view, "window.__HARROWMINT__.deliver(b)", -1,
                                                 g_variant_builder_end(&builder), nullptr, nullptr, nullptr,
                                                 finished, probe);
}

void App::set_process_start(std::chrono::steady_clock::time_point t) {
  std::lock_guard lock(impl_->times_mutex);
  impl_->times.process_start = t;
}

void App::request_exit(int code) {
  // Stored before the quit is queued, so run finds the code once the loop has ended. Before build
  // there is no application, and then only the code is kept.
  impl_->exit_code = code;
  GtkApplication* app = impl_->gtk_app;
  on_main([app] {
    if (app) g_application_quit(G_APPLICATION(app));
  });
}

// Prepares everything that run needs and returns an error text, or nothing on success. The
// configuration is moved in first, because the callbacks registered below read it from there.
std::optional<std::string> App::build(AppConfig config) {
  impl_->config = std::move(config);
  int argc = 0;
  char** argv = nullptr;
  // Unlike gtk_init, this returns when there is no display, so the caller can report it.
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = std::getenv("DISPLAY");
    return std::string("cannot open display: ") + (display && *display ? display : "(DISPLAY is not set)");
  }
  auto& c = impl_->config;
  // Has to happen before any window is built, as build_window asks by label whether it is an app
  // window.
  if (!c.app_window_labels.empty()) set_app_window_labels(c.app_window_labels);
  if (!c.window_icon_png.empty()) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    // The image is complete only after the loader is closed. An unreadable icon is skipped and
    // does not fail the start.
    if (gdk_pixbuf_loader_write(loader, c.window_icon_png.data(), c.window_icon_png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
    }
    g_object_unref(loader);
  }
  std::string data = (c.data_dir / "webview").string();
  std::string cache = (c.data_dir / "webview-cache").string();
  impl_->data_manager = webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                                        cache.c_str(), nullptr);
  impl_->context = webkit_web_context_new_with_website_data_manager(impl_->data_manager);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(impl_->context);
  // The first call makes the scheme count as secure, as https does, and the second lets
  // cross-origin requests use it.
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  webkit_web_context_register_uri_scheme(
      impl_->context, kScheme,
      [](WebKitURISchemeRequest* request, gpointer data) { static_cast<Impl*>(data)->serve_asset(request); },
      impl_.get(), nullptr);

  if (c.automation) {
    // Tests record what the system's opener would open instead of launching it.
    if (const char* record = std::getenv("HARROWMINT_OPEN_RECORD"); record && *record) set_open_record_file(record);
    webkit_web_context_set_automation_allowed(impl_->context, TRUE);
    g_signal_connect(impl_->context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                       auto* impl = static_cast<Impl*>(data);
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, impl->config.product_name.c_str());
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                                          auto* impl = static_cast<Impl*>(d);
                                          Window* w = impl->find_window(impl->config.main_window.label);
                                          // The session drives the app's real main window and not
                                          // an extra one; it is created here if it is not there
                                          // yet.
                                          if (!w) w = impl->create_window(impl->config.main_window);
                                          return w->view;
                                        }),
                                        impl);
                     }),
                     impl_.get());
  }

  // Each launch is an instance of its own; a unique application would pass the activation to the
  // one already running.
  impl_->gtk_app = gtk_application_new(c.app_id.c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect(impl_->gtk_app, "activate",
                   G_CALLBACK(+[](GApplication*, gpointer data) { static_cast<Impl*>(data)->activate(); }),
                   impl_.get());
  impl_->runtime = std::make_unique<Runtime>();
  return std::nullopt;
}

namespace {

// Tests: HARROWMINT_EXIT_RECORD names a file that gets one line "exit <status>" once the
// exit hook has run.
void record_exit_event(int status) {
  const char* path = std::getenv("HARROWMINT_EXIT_RECORD");
  if (!path || !*path) return;
  // Opened for appending, so several runs with the same file add one line each.
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "exit %d\n", status);
    std::fclose(f);
  }
}

}  // namespace

// Runs the main loop until a quit is requested, then the exit hook, and destroys the remaining
// windows last, so the hook still finds them. The return value is the process's exit status.
int App::run(RunEventHook on_event) {
  impl_->on_event = std::move(on_event);
  auto quit = +[](gpointer data) -> gboolean {
    g_application_quit(G_APPLICATION(data));
    // Keeps the source installed, so the ids are still valid when they are removed after the loop.
    return G_SOURCE_CONTINUE;
  };
  guint term = g_unix_signal_add(SIGTERM, quit, impl_->gtk_app);
  guint intr = g_unix_signal_add(SIGINT, quit, impl_->gtk_app);
  // SIGHUP quits too, unless it was ignored when the program started (nohup).
  struct sigaction previous {};
  // With a null new action, sigaction only reports the present handling and changes nothing.
  sigaction(SIGHUP, nullptr, &previous);
  // GLib never uses 0 as a source id, so it marks here that no handler was installed.
  guint hup = previous.sa_handler == SIG_IGN ? 0 : g_unix_signal_add(SIGHUP, quit, impl_->gtk_app);
  // The application gets a fixed name and no arguments, so GTK does not interpret the program's
  // real command line.
  char name[] = "harrowmint";
  char* argv[] = {name, nullptr};
  int status = g_application_run(G_APPLICATION(impl_->gtk_app), 1, argv);
  g_source_remove(term);
  g_source_remove(intr);
  if (hup) g_source_remove(hup);
  // Set before the windows are destroyed, as the "destroy" handler of the main window would
  // otherwise request an exit again.
  impl_->loop_ended = true;
  logger("host")->debug("event loop ended; running the exit hook");
  if (impl_->on_event) impl_->on_event(*this, RunEvent::exit);
  // A failure status from the application itself comes before the requested code: 0 with
  // request_exit(3) gives 3, while 1 stays 1.
  record_exit_event(status != 0 ? status : impl_->exit_code.load());
  // Walks over a copy, because each destroyed window erases its own entry from the real map, which
  // would invalidate the loop's iterator.
  for (auto& [label, w] : std::map<std::string, Window*>(impl_->windows)) gtk_widget_destroy(w->window);
  return status != 0 ? status : impl_->exit_code.load();
}

}  // namespace hm::host
