// App windows: building them and the plugin:window commands.
#include "host/app_impl.h"

#include "host/gl_probe.h"
#include "host/input_order_gtk.h"
#include "host/log.h"
#include "host/windows.h"

namespace hm::host {

void App::set_window_closed_handler(WindowClosedHandler handler) { impl_->window_closed = std::move(handler); }
void App::set_quit_handler(QuitHandler handler) { impl_->quit_started = std::move(handler); }
void App::set_page_gone_handler(PageGoneHandler handler) { impl_->page_gone = std::move(handler); }

void App::Impl::page_went(Window* w, const char* why) {
  if (!w->app_window) return;
  logger("host")->debug("the page of window \"{}\" has gone ({})", w->label, why);
  if (page_gone) page_gone(*self, w->label);
}

namespace {

// Turns on one of the web view's features by its identifier; a feature this WebKit does not
// have is left alone (logged).
void enable_web_feature(WebKitSettings* settings, std::string_view identifier) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  bool found = false;
  for (gsize i = 0; i < webkit_feature_list_get_length(features) && !found; ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (identifier != webkit_feature_get_identifier(feature)) continue;
    webkit_settings_set_feature_enabled(settings, feature, TRUE);
    found = true;
  }
  webkit_feature_list_unref(features);
  if (!found) logger("host")->debug("the web view has no feature \"{}\"", identifier);
}

NewWindow new_window_of(const WindowConfig& wc) {
  NewWindow nw;
  nw.label = wc.label;
  nw.title = wc.title;
  nw.uri = std::string(kOwnOrigin) + "/" + wc.page;
  nw.width = wc.width;
  nw.height = wc.height;
  nw.min_width = wc.min_width;
  nw.min_height = wc.min_height;
  return nw;
}

}  // namespace

Window* App::Impl::create_window(const WindowConfig& wc) {
  // A window whose view was made ahead (the main window's, see prepare_main_view) gets its frame.
  if (Window* w = find_window(wc.label); w && !w->window) {
    place_in_window(w, new_window_of(wc));
    return w;
  }
  return build_window(new_window_of(wc));
}

void App::Impl::prepare_main_view() {
  if (!find_window(config.main_window.label)) prepare_view(new_window_of(config.main_window));
}

Window* App::Impl::build_window(const NewWindow& nw) {
  Window* w = prepare_view(nw);
  place_in_window(w, nw);
  return w;
}

Window* App::Impl::prepare_view(const NewWindow& nw) {
  auto* w = new Window;
  w->app = this;
  w->label = nw.label;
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
                       // Nothing a page sends may leave the handler by an exception: the
                       // main loop would end without the exit hook.
                       try {
                         win->app->handle_message(win, message, reply);
                       } catch (const std::exception& e) {
                         logger("host")->error("bridge call in window \"{}\" failed: {}", win->label, e.what());
                       }
                       return TRUE;
                     }),
                     w);
    auto add_script = [&](const std::string& source) {
      WebKitUserScript* script =
          webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
      webkit_user_content_manager_add_script(w->content, script);
      webkit_user_script_unref(script);
    };
    add_script(bridge_page_script(nw.label, w->key, software_gl_only()));
    for (const auto& plugin : plugins)
      if (!plugin.page_script.empty()) add_script(plugin.page_script);
  }

  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         w->content, "is-controlled-by-automation", config.automation ? TRUE : FALSE,
                                         nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(w->view);
  webkit_settings_set_enable_developer_extras(settings, config.automation ? TRUE : FALSE);
  webkit_settings_set_javascript_can_access_clipboard(settings, w->app_window ? TRUE : FALSE);
  // Where GL can only be software, WebKit's GL compositing of the whole window costs more than it
  // saves: every frame of the page is rasterised and composited on the CPU twice over. The page
  // is then drawn without compositing; its WebGL canvases still work (drawn by software GL and
  // copied into the page).
  if (software_gl_only())
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // Idle callbacks, which this web view leaves off by default. Without them the terminal
  // library runs its idle work (drawing the printable glyphs into a pane's glyph cache) in
  // timer tasks right after a pane opens: ahead of the shell's first output and of the
  // frame that shows it.
  enable_web_feature(settings, "RequestIdleCallback");

  connect_navigation_policy(w);
  keep_input_order(w->view);

  // A page (or WebDriver's DELETE /session) asking to close its window: at once, as the
  // driver expects the window gone when it answers.
  g_signal_connect(w->view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     if (GtkWidget* window = static_cast<Window*>(data)->window) gtk_widget_destroy(window);
                   }),
                   w);
  // The page's going, from the view's own signals: its web process ended, or another
  // document replaced it (a reload).
  g_signal_connect(w->view, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
                     auto* win = static_cast<Window*>(data);
                     win->app->page_went(win, "its web process ended");
                   }),
                   w);
  g_signal_connect(w->view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
                     if (event != WEBKIT_LOAD_COMMITTED) return;
                     auto* win = static_cast<Window*>(data);
                     if (win->documents++ > 0) win->app->page_went(win, "a new document replaced it");
                   }),
                   w);
  windows[nw.label] = w;
  // The web process starts with the load; the view gets its window (place_in_window) meanwhile.
  webkit_web_view_load_uri(w->view, nw.uri.c_str());
  return w;
}

void App::Impl::place_in_window(Window* w, const NewWindow& nw) {
  w->window = gtk_application_window_new(gtk_app);
  // The application's menu bar shows in the main window only.
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(w->window), nw.label == config.main_window.label);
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
  gtk_container_add(GTK_CONTAINER(w->window), GTK_WIDGET(w->view));

  // The window manager's close button (and plugin:window|request_close) go through the handshake.
  g_signal_connect(w->window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                     auto* win = static_cast<Window*>(data);
                     win->app->close_window(win);
                     return TRUE;
                   }),
                   w);
  g_signal_connect(w->window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* win = static_cast<Window*>(data);
                     Impl* impl = win->app;
                     impl->page_went(win, "its window closed");
                     // Whoever waits on its handshake goes on.
                     impl->finish_close_handshake(win);
                     impl->windows.erase(win->label);
                     std::string label = std::move(win->label);
                     bool main = label == impl->config.main_window.label;
                     g_object_unref(win->content);
                     delete win;
                     if (impl->window_closed) impl->window_closed(*impl->self, label);
                     // Closing the main window quits the app, the same way as the menu's quit.
                     if (main && !impl->loop_ended) impl->self->request_exit(0);
                   }),
                   w);
  gtk_widget_show_all(w->window);
}

void App::Impl::window_command(Window* caller, const Call& call, const std::string& command, Responder responder) {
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
    if (r.transient_for) nw.parent = existing(*r.transient_for);
    build_window(nw);
    responder.ok(nullptr);
  } else if (command == "show") {
    Window* w = existing(call.text("label"));
    gtk_window_deiconify(GTK_WINDOW(w->window));
    gtk_widget_show(w->window);
    gtk_window_present(GTK_WINDOW(w->window));
    responder.ok(nullptr);
  } else if (command == "navigate") {
    std::string label = call.text("label");
    Window* w = existing(label);
    std::string uri = window_page_uri(label, call.text("url"));
    webkit_web_view_load_uri(w->view, uri.c_str());
    responder.ok(nullptr);
  } else if (command == "list") {
    nlohmann::json labels = nlohmann::json::array();
    for (auto& [label, w] : windows) labels.push_back(label);
    responder.ok(std::move(labels));
  } else if (command == "close" || (command == "request_close" && config.automation)) {
    // close: the calling window, through the handshake. request_close (tests): a window by
    // label (the caller's by default) closed as the window manager does.
    std::string label = caller->label;
    if (command == "request_close") {
      if (auto given = call.text_or_null("label")) label = *given;
      existing(label);
    }
    responder.ok(nullptr);
    // After the answer, outside the page's own message handling.
    struct Pending {
      Impl* impl;
      std::string label;
      bool as_window_manager;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* p = static_cast<Pending*>(data);
          if (Window* w = p->impl->find_window(p->label)) {
            if (p->as_window_manager) {
              gtk_window_close(GTK_WINDOW(w->window));
            } else {
              p->impl->close_window(w);
            }
          }
          return G_SOURCE_REMOVE;
        },
        new Pending{this, label, command == "request_close"}, [](gpointer data) { delete static_cast<Pending*>(data); });
  } else if (command == "close_ready") {
    // The page's answer to the close request: it has finished.
    if (caller->close_pending) finish_close_handshake(caller);
    responder.ok(nullptr);
  } else if (command == "set_title") {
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
    responder.fail(CommandTable::not_found_error(call.command));
  }
}

}  // namespace hm::host
