#pragma once
// What the GTK + WebKitGTK files of the application layer share: the window record,
// the event queue and the application's private state. Included only by src/host/*.cpp.

#include "host/app.h"

#include <utility>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace hm::host {

inline constexpr const char* kScheme = "harrowmint";
inline constexpr const char* kHandlerName = "hm";
// Calls without the window's key held unanswered at most; the oldest beyond gets the fixed text.
inline constexpr std::size_t kMaxHeldCalls = 256;
inline constexpr const char* kRefusedCallError = "refused";
// The close handshake (close_handshake.cpp).
inline constexpr const char* kCloseRequestedEvent = "harrowmint:window-close-requested";
inline constexpr unsigned kCloseHandshakeMs = 2000;

// Runs `fn` on the main loop: at once when already there, else queued.
void on_main(std::function<void()> fn);

std::string safe_dump(const nlohmann::json& value);

struct Window {
  App::Impl* app = nullptr;
  std::string label;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  bool app_window = false;  // one of the app's own windows: bridge, events, own pages only
  std::string key;          // the bridge key its pages send with every call
  std::string home_uri;     // the page it was opened on
  int min_width = 0;
  int min_height = 0;
  // Documents committed in the view so far (the first is the window's own page).
  int documents = 0;
  // The close handshake: asked and not yet answered; what runs once it ends.
  bool close_pending = false;
  unsigned close_timeout = 0;
  std::vector<std::function<void()>> after_close_handshake;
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
  Window* parent = nullptr;
};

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
  std::optional<std::string> emit_to_then(std::string_view label, std::string_view event, nlohmann::json payload,
                                          std::function<void()> handled) override;
  std::optional<std::string> emit_json_text(std::string_view event, std::string json_text) override {
    if (!is_valid_event_name(event)) return invalid_event_name_error(event);
    return push_item({}, "[\"" + std::string(event) + "\"," + json_text + "]");
  }
  std::optional<std::string> emit_text(std::string_view event, std::string text) override;
  void set_batching(bool on) { batching_ = on; }
  void flush();

 private:
  struct Pending {
    std::string label;  // empty: every window
    std::string item;   // the JSON text [name, payload]; for a text event, its name
    bool text = false;  // a text event: `payload` is the text itself
    std::string payload;
    std::function<void()> handled;  // called once the page has run the call that carried it
  };
  std::optional<std::string> push(std::string label, std::string_view event, const nlohmann::json& payload);
  // `item` is the JSON text [name, payload].
  std::optional<std::string> push_item(std::string label, std::string item);
  std::optional<std::string> push_pending(Pending pending);

  App::Impl& app_;
  std::mutex mutex_;
  std::vector<Pending> queue_;
  bool scheduled_ = false;
  std::atomic<bool> batching_{true};
};

struct App::Impl {
  App* self = nullptr;
  AppConfig config;
  ManagedState state;
  CommandTable commands;
  std::vector<Plugin> plugins;
  SetupHook setup;
  RunEventHook on_event;
  MenuHandler menu_handler;
  WindowClosedHandler window_closed;
  QuitHandler quit_started;
  bool quit_announced = false;
  PageGoneHandler page_gone;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<PageEvents> events;
  GtkApplication* gtk_app = nullptr;
  WebKitWebContext* context = nullptr;
  WebKitWebsiteDataManager* data_manager = nullptr;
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

  // Hands one batch of events to the window's page (events.cpp); `handled` runs once the page
  // has run it, or at once when the page hears no events.
  void deliver(Window* w, const std::string& batch, std::vector<std::function<void()>> handled = {});
  // Hands one event whose payload is a text to the window's page, as two plain string arguments.
  void deliver_text(Window* w, const std::string& event, const std::string& text);

  void handle_message(Window* w, JSCValue* message, WebKitScriptMessageReply* reply);
  void serve_asset(WebKitURISchemeRequest* request);
  Window* create_window(const WindowConfig& wc);
  Window* build_window(const NewWindow& nw);
  // The view of a new window, its page loading (the web process starts with the load); no frame yet.
  Window* prepare_view(const NewWindow& nw);
  // The view's frame: its GTK window, shown.
  void place_in_window(Window* w, const NewWindow& nw);
  // The main window's view and page load, made before the application runs (so the web process
  // starts while the rest of the start-up goes on); activate() gives it its window.
  void prepare_main_view();
  void window_command(Window* caller, const Call& call, const std::string& command, Responder responder);
  void hold_unanswered(WebKitScriptMessageReply* reply);
  void activate();

  // Asks the page of an app window to finish before it goes; `then` runs once it answers,
  // after kCloseHandshakeMs, or at once for other windows and pages without the bridge.
  void close_handshake(Window* w, std::function<void()> then);
  void finish_close_handshake(Window* w);
  // An app window's page has gone (page_gone, on the main thread).
  void page_went(Window* w, const char* why);
  // The handshake, then the window is destroyed.
  void close_window(Window* w);
  // The handshake with every window, then the main loop ends; a second call ends it at once.
  void quit();
  bool quitting = false;
  // Runs the quit handler, the first time only.
  void announce_quit();

  // The menu's action, F10 left to the pages, the test probe (menu.cpp).
  void install_menu();
};

// Navigation policy of a window's view (navigation.cpp).
void connect_navigation_policy(Window* w);
// Downloads of every view of the context (downloads.cpp).
void connect_downloads(WebKitWebContext* context);

}  // namespace hm::host
