// Navigation policy: app windows show only our pages; new windows go to the system.
#include "host/app_impl.h"

#include "host/downloads.h"
#include "host/log.h"
#include "host/opener.h"
#include "host/windows.h"

namespace hm::host {

namespace {

const char* request_uri(WebKitNavigationAction* action) {
  WebKitURIRequest* request = action ? webkit_navigation_action_get_request(action) : nullptr;
  return request ? webkit_uri_request_get_uri(request) : nullptr;
}

// A new window or window.open never opens inside the app: web addresses go to the
// system's browser, anything else is dropped.
void send_to_browser(const char* uri) {
  if (uri && is_web_address(uri)) open_with_system(uri);
}

// A navigation that would put another page in an app window's place is refused before it
// starts unless the view itself was asked to load it (windows.h): a framed site's link
// with target=_top, or its script, cannot reload the app and orphan its shells.
gboolean decide_app_window_navigation(WebKitWebView* view, Window* w, WebKitPolicyDecision* decision) {
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = request_uri(action);
  const char* view_uri = webkit_web_view_get_uri(view);
  const WebKitNavigationType kind = webkit_navigation_action_get_navigation_type(action);
  AppWindowNavigation n;
  n.uri = uri ? uri : "";
  n.view_uri = view_uri ? view_uri : "";
  n.view_loading = webkit_web_view_is_loading(view);
  n.user_gesture = webkit_navigation_action_is_user_gesture(action);
  n.link_or_form = kind == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED || kind == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED ||
                   kind == WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED;
  if (app_window_navigation_allowed(n)) return FALSE;
  logger("host")->warn("window \"{}\" refused a navigation to {} that one of its pages started", w->label, n.uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                       gpointer data) {
  auto* w = static_cast<Window*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && w->app_window)
    return decide_app_window_navigation(view, w, decision);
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
    if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri && is_own_page(uri)) return FALSE;
    // A Blob our page made with `download` is saved, never shown (downloads.cpp).
    if (uri && is_own_blob(uri)) {
      webkit_policy_decision_download(decision);
      return TRUE;
    }
    logger("host")->warn("window \"{}\" refused to leave the app for {}", w->label, uri ? uri : "(none)");
    send_to_browser(uri);
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void connect_navigation_policy(Window* w) {
  g_signal_connect(w->view, "decide-policy", G_CALLBACK(decide_policy), w);
  g_signal_connect(w->view, "create",
                   G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction* action, gpointer) -> GtkWidget* {
                     send_to_browser(request_uri(action));
                     return nullptr;
                   }),
                   w);
  if (w->app_window) {
    // Last line of defence: a top-level document that is not ours, should one ever get
    // past the checks above, is replaced by the window's own page.
    g_signal_connect(w->view, "load-changed", G_CALLBACK(+[](WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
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
}

}  // namespace hm::host
