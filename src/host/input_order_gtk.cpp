// The GTK side of InputOrder (input_order.h) for one web view: its key, button, crossing and
// motion events pass through here before WebKit sees them. An event goes on at once when the
// page has dealt with everything before it; otherwise a copy waits and the event stops here.
// After each event handed on, a short script in a world of its own asks the page: it runs once
// the web process has handled every message sent before it (the event among them) and the
// timers the event's handlers started at once (focus moves that follow a click), and its
// answer lets the next waiting event go.

#include "host/input_order_gtk.h"

#include <memory>
#include <optional>

#include "host/input_order.h"

namespace hm::host {
namespace {

constexpr char kAskPage[] = "await new Promise((settle) => setTimeout(settle, 0));";
constexpr char kWorld[] = "harrowmint-input-order";

struct ViewOrder {
  WebKitWebView* view = nullptr;
  InputOrder order;
  // The waiting event being handed on now, and the one just stopped or let back through:
  // their event-after is no hand-on of new input.
  GdkEvent* handing_on = nullptr;
  GdkEvent* not_new = nullptr;
  // Only the answer to the newest question counts; a reset or a newer hand-on makes older
  // answers stale.
  unsigned question = 0;
  bool gone = false;
};
using OrderRef = std::shared_ptr<ViewOrder>;

std::optional<InputKind> kind_of(const GdkEvent* event) {
  switch (event->type) {
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
      return InputKind::Key;
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
      return InputKind::Pointer;
    case GDK_MOTION_NOTIFY:
      return InputKind::Motion;
    default:
      return std::nullopt;
  }
}

InputOrder::KeyStamp stamp_of(const GdkEvent* event) {
  const GdkEventKey& key = event->key;
  return {static_cast<int>(key.type), key.time, key.keyval, key.hardware_keycode, key.state};
}

void free_events(const std::vector<void*>& events) {
  for (void* event : events) gdk_event_free(static_cast<GdkEvent*>(event));
}

void ask_page(const OrderRef& state, unsigned question);

// The page has dealt with the last event: the next waiting one goes on.
void page_settled(const OrderRef& state) {
  auto* next = static_cast<GdkEvent*>(state->order.settled());
  if (!next) return;
  state->handing_on = next;
  gtk_widget_event(GTK_WIDGET(state->view), next);
  state->handing_on = nullptr;
  if (next->type == GDK_KEY_PRESS || next->type == GDK_KEY_RELEASE) state->order.remember(stamp_of(next));
  gdk_event_free(next);
  if (state->gone) return;
  state->order.handed_on();
  ask_page(state, ++state->question);
}

void ask_page(const OrderRef& state, unsigned question) {
  webkit_web_view_call_async_javascript_function(
      state->view, kAskPage, -1, nullptr, kWorld, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::pair<OrderRef, unsigned>> asked(static_cast<std::pair<OrderRef, unsigned>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (value) g_object_unref(value);
        // A failed answer (the page went away meanwhile) settles as well: nothing else will.
        if (error) g_error_free(error);
        const OrderRef& state = asked->first;
        if (state->gone || asked->second != state->question) return;
        page_settled(state);
      },
      new std::pair<OrderRef, unsigned>(state, question));
}

gboolean on_event(GtkWidget*, GdkEvent* event, gpointer data) {
  const OrderRef& state = *static_cast<OrderRef*>(data);
  if (event == state->handing_on) return FALSE;
  state->not_new = nullptr;
  std::optional<InputKind> kind = kind_of(event);
  if (!kind) return FALSE;
  if (*kind == InputKind::Key && state->order.coming_back(stamp_of(event))) {
    state->not_new = event;
    return FALSE;
  }
  if (!state->order.must_wait()) return FALSE;
  if (void* older = state->order.wait(*kind, gdk_event_copy(event))) gdk_event_free(static_cast<GdkEvent*>(older));
  state->not_new = event;
  return TRUE;
}

void on_event_after(GtkWidget*, GdkEvent* event, gpointer data) {
  const OrderRef& state = *static_cast<OrderRef*>(data);
  if (event == state->handing_on) return;
  if (event == state->not_new) {
    state->not_new = nullptr;
    return;
  }
  std::optional<InputKind> kind = kind_of(event);
  if (!kind) return;
  if (*kind == InputKind::Key) state->order.remember(stamp_of(event));
  state->order.handed_on();
  ask_page(state, ++state->question);
}

void on_process_gone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
  const OrderRef& state = *static_cast<OrderRef*>(data);
  ++state->question;
  free_events(state->order.reset());
}

const char kStateKey[] = "harrowmint-input-order";

}  // namespace

void hold_input_for_page(WebKitWebView* view) {
  auto* found = static_cast<OrderRef*>(g_object_get_data(G_OBJECT(view), kStateKey));
  if (!found) return;
  const OrderRef& state = *found;
  // Older answers no longer count: the page has not seen what is being sent now.
  unsigned question = ++state->question;
  state->order.handed_on();
  // Asked at a lower priority than the turn's event flush, so that the question follows what the flush sends.
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer data) -> gboolean {
        auto* asked = static_cast<std::pair<OrderRef, unsigned>*>(data);
        if (!asked->first->gone && asked->second == asked->first->question) ask_page(asked->first, asked->second);
        return G_SOURCE_REMOVE;
      },
      new std::pair<OrderRef, unsigned>(state, question), [](gpointer data) { delete static_cast<std::pair<OrderRef, unsigned>*>(data); });
}

void keep_input_order(WebKitWebView* view) {
  auto* state = new OrderRef(std::make_shared<ViewOrder>());
  (*state)->view = view;
  g_signal_connect(view, "event", G_CALLBACK(on_event), state);
  g_signal_connect(view, "event-after", G_CALLBACK(on_event_after), state);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_process_gone), state);
  // The view's last reference holds the state: answers still on their way find it gone.
  g_object_set_data_full(G_OBJECT(view), kStateKey, state, [](gpointer data) {
    std::unique_ptr<OrderRef> state(static_cast<OrderRef*>(data));
    (*state)->gone = true;
    free_events((*state)->order.reset());
  });
}

}  // namespace hm::host
