// The close handshake: before an app window goes (window manager, plugin:window|close, the
// page's own close, quitting by any path) its page hears "harrowmint:window-close-requested"
// and may finish what it must (a pending settings write) before it answers
// plugin:window|close_ready. A page that does not answer within 2 s is closed anyway.
#include "host/app_impl.h"

#include "host/log.h"
#include "host/windows.h"

namespace hm::host {

namespace {

struct LabelRef {
  App::Impl* impl;
  std::string label;
};

void finish_by_label(App::Impl* impl, const std::string& label) {
  if (Window* w = impl->find_window(label)) impl->finish_close_handshake(w);
}

}  // namespace

void App::Impl::close_handshake(Window* w, std::function<void()> then) {
  if (!w->app_window) {
    then();
    return;
  }
  w->after_close_handshake.push_back(std::move(then));
  if (w->close_pending) return;
  w->close_pending = true;
  // Events queued before the request reach the page first.
  events->flush();
  const char* uri = webkit_web_view_get_uri(w->view);
  if (!uri || !is_own_page(uri)) {
    finish_close_handshake(w);
    return;
  }
  w->close_timeout = g_timeout_add_full(
      G_PRIORITY_DEFAULT, kCloseHandshakeMs,
      [](gpointer data) -> gboolean {
        auto* ref = static_cast<LabelRef*>(data);
        if (Window* win = ref->impl->find_window(ref->label)) {
          win->close_timeout = 0;
          logger("host")->warn("window \"{}\" did not answer the close request in time", ref->label);
          ref->impl->finish_close_handshake(win);
        }
        return G_SOURCE_REMOVE;
      },
      new LabelRef{this, w->label}, [](gpointer data) { delete static_cast<LabelRef*>(data); });

  std::string batch = "[[\"" + std::string(kCloseRequestedEvent) + "\"," + safe_dump({{"label", w->label}}) + "]]";
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&builder, "{sv}", "b", g_variant_new_string(batch.c_str()));
  webkit_web_view_call_async_javascript_function(
      w->view, "if (!window.__HARROWMINT__) return false; window.__HARROWMINT__.deliver(b); return true;", -1,
      g_variant_builder_end(&builder), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<LabelRef> ref(static_cast<LabelRef*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // A page without the bridge (still loading, or gone) has nothing to finish.
        bool delivered = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
        if (value) g_object_unref(value);
        if (error) g_error_free(error);
        if (!delivered) finish_by_label(ref->impl, ref->label);
      },
      new LabelRef{this, w->label});
}

void App::Impl::finish_close_handshake(Window* w) {
  if (w->close_timeout) g_source_remove(w->close_timeout);
  w->close_timeout = 0;
  w->close_pending = false;
  auto callbacks = std::move(w->after_close_handshake);
  w->after_close_handshake.clear();
  for (auto& callback : callbacks) callback();
}

void App::Impl::close_window(Window* w) {
  // Closing the main window quits: what must stop first does, before its page's handshake.
  if (w->label == config.main_window.label) announce_quit();
  close_handshake(w, [this, label = w->label] {
    if (Window* win = find_window(label)) gtk_widget_destroy(win->window);
  });
}

void App::Impl::announce_quit() {
  if (quit_announced) return;
  quit_announced = true;
  if (quit_started) quit_started(*self);
}

void App::Impl::quit() {
  if (!gtk_app) return;
  announce_quit();
  if (quitting) {
    // Asked again while the pages finish: no more waiting.
    g_application_quit(G_APPLICATION(gtk_app));
    return;
  }
  quitting = true;
  std::vector<std::string> labels;
  for (auto& [label, w] : windows) labels.push_back(label);
  auto remaining = std::make_shared<std::size_t>(labels.size() + 1);
  auto one_done = [this, remaining] {
    if (--*remaining == 0 && !loop_ended) g_application_quit(G_APPLICATION(gtk_app));
  };
  for (const auto& label : labels)
    if (Window* w = find_window(label)) close_handshake(w, one_done);
    else one_done();
  one_done();
}

}  // namespace hm::host
