// Events to the pages: queued from any thread, flushed once per main-loop turn.
#include "host/app_impl.h"

#include "host/windows.h"

namespace hm::host {

std::optional<std::string> PageEvents::push(std::string label, std::string_view event, const nlohmann::json& payload) {
  if (!is_valid_event_name(event)) return invalid_event_name_error(event);
  return push_item(std::move(label), "[\"" + std::string(event) + "\"," + safe_dump(payload) + "]");
}

std::optional<std::string> PageEvents::emit_to_then(std::string_view label, std::string_view event,
                                                    nlohmann::json payload, std::function<void()> handled) {
  if (!is_valid_event_name(event)) return invalid_event_name_error(event);
  return push_pending({std::string(label), "[\"" + std::string(event) + "\"," + safe_dump(payload) + "]", false, {},
                       std::move(handled)});
}

std::optional<std::string> PageEvents::push_item(std::string label, std::string item) {
  return push_pending({std::move(label), std::move(item), false, {}, {}});
}

std::optional<std::string> PageEvents::emit_text(std::string_view event, std::string text) {
  if (!is_valid_event_name(event)) return invalid_event_name_error(event);
  // A page's function argument is a C string: a text with a NUL in it goes as JSON.
  if (text.find('\0') != std::string::npos) return push({}, event, nlohmann::json(std::move(text)));
  return push_pending({{}, std::string(event), true, std::move(text), {}});
}

std::optional<std::string> PageEvents::push_pending(Pending pending) {
  bool schedule = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(pending));
    if (!scheduled_) scheduled_ = schedule = true;
  }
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
  return std::nullopt;
}

// Every window gets the events for it in order: the JSON events between two text events go
// in one call, each text event in a call of its own.
void PageEvents::flush() {
  std::vector<Pending> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    scheduled_ = false;
  }
  if (batch.empty()) return;
  for (auto& [label, w] : app_.windows) {
    std::string text = "[";
    std::vector<std::function<void()>> handled;
    auto send_json = [&] {
      if (text.size() == 1) return;
      text += ']';
      app_.deliver(w, text, std::move(handled));
      handled.clear();
      text.resize(1);  // back to the opening "["
    };
    for (auto& p : batch) {
      if (!p.label.empty() && p.label != label) continue;
      if (p.text) {
        send_json();
        app_.deliver_text(w, p.item, p.payload);
        continue;
      }
      if (!batching_) {
        std::vector<std::function<void()>> one;
        if (p.handled) one.push_back(std::exchange(p.handled, {}));
        app_.deliver(w, "[" + p.item + "]", std::move(one));
        continue;
      }
      if (text.size() > 1) text += ',';
      text += p.item;
      if (p.handled) handled.push_back(std::exchange(p.handled, {}));
    }
    send_json();
  }
  // Events for a window that is not there: no page will run them.
  for (auto& p : batch)
    if (p.handled) p.handled();
}

namespace {

// Only the top frame of the app's own pages in the app's own windows hears events.
bool hears_events(Window* w) {
  if (!w->app_window) return false;
  const char* uri = webkit_web_view_get_uri(w->view);
  return uri && is_own_page(uri);
}

// Calls `body` in the window's page with the string arguments `args`; `handled` runs once the
// call has ended, however it ended.
void call_page(Window* w, const char* body, std::initializer_list<std::pair<const char*, const std::string*>> args,
               std::vector<std::function<void()>> handled = {}) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  for (const auto& [name, value] : args) g_variant_builder_add(&builder, "{sv}", name, g_variant_new_string(value->c_str()));
  // WebKit does not sink the floating argument: without our own reference every call leaks.
  GVariant* variant = g_variant_ref_sink(g_variant_builder_end(&builder));
  auto* after = handled.empty() ? nullptr : new std::vector<std::function<void()>>(std::move(handled));
  webkit_web_view_call_async_javascript_function(
      w->view, body, -1, variant, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value) g_object_unref(value);
        if (error) g_error_free(error);
        if (auto* after = static_cast<std::vector<std::function<void()>>*>(data)) {
          for (auto& fn : *after) fn();
          delete after;
        }
      },
      after);
  g_variant_unref(variant);
}

}  // namespace

void App::Impl::deliver(Window* w, const std::string& batch, std::vector<std::function<void()>> handled) {
  if (!hears_events(w)) {
    for (auto& fn : handled) fn();
    return;
  }
  call_page(w, "window.__HARROWMINT__ && window.__HARROWMINT__.deliver(b)", {{"b", &batch}}, std::move(handled));
}

void App::Impl::deliver_text(Window* w, const std::string& event, const std::string& text) {
  if (!hears_events(w)) return;
  call_page(w, "window.__HARROWMINT__ && window.__HARROWMINT__.deliverText(n, t)", {{"n", &event}, {"t", &text}});
}

void App::set_event_batching(bool on) { impl_->events->set_batching(on); }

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
    p->done(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p->start).count());
    delete p;
  };
  if (script) {
    std::string text = "window.__HARROWMINT__.deliver(" + nlohmann::json(batch).dump() + ")";
    webkit_web_view_evaluate_javascript(w->view, text.data(), static_cast<gssize>(text.size()), nullptr, nullptr,
                                        nullptr, finished, probe);
    return;
  }
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&builder, "{sv}", "b", g_variant_new_string(batch.c_str()));
  GVariant* args = g_variant_ref_sink(g_variant_builder_end(&builder));
  webkit_web_view_call_async_javascript_function(w->view, "window.__HARROWMINT__.deliver(b)", -1, args, nullptr,
                                                 nullptr, nullptr, finished, probe);
  g_variant_unref(args);
}

}  // namespace hm::host
