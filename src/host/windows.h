#pragma once
// Windows by label: what the window commands accept and which windows are the app's own.
// Plain C++ (the GTK side lives in window_commands.cpp and navigation.cpp).

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/command.h"

namespace hm::host {

inline constexpr const char* kOwnScheme = "harrowmint";
inline constexpr const char* kOwnOrigin = "harrowmint://localhost";

// The windows that show the app's own pages and get the command bridge and events: the
// labels the application context grants its access rules ("main", "settings" and
// "assistant" until set otherwise, once at start-up).
bool is_app_window_label(const std::string& label);
void set_app_window_labels(std::vector<std::string> labels);

// True when `uri` is a page of our own scheme.
bool is_own_page(const std::string& uri);

// Who may read a file of our scheme. Only the app's own pages: a request that names another
// origin (a site in a display tab's frame, a page of a web-page window), or any request of a
// view that is not an app window, is refused; one from our own origin is answered with our
// origin as the one allowed to read it; one without an origin (a page or frame load, a
// same-origin fetch, a font, an image) gets no cross-origin permission at all.
enum class AssetAccess { refuse, serve, serve_to_own_origin };
// `origin`: the request's Origin header, when it has one; `app_window`: whether the view that
// asks is one of the app's windows (nullopt when WebKit names no view).
AssetAccess asset_access(const std::optional<std::string>& origin, std::optional<bool> app_window);

// A navigation WebKit asks about in an app window, in any of its frames (WebKit does not
// say which frame it would change or which frame started it).
struct AppWindowNavigation {
  std::string uri;       // where it goes
  std::string view_uri;  // the view's address now: the page shown, or the address asked for by load_uri
  bool view_loading = false;
  bool user_gesture = false;
  bool link_or_form = false;  // a link click or a form submission
};

// Whether an app window may go ahead with `n`. Addresses that would replace its page (our
// own pages, about: documents) are allowed only when the view itself was asked to load
// them (the host's load_uri, WebDriver, a reload): the view is loading that very address,
// and no click or form in a page started it. A page inside the window, a framed site
// above all, never moves it; a jump to a fragment of the page shown is no new page. Web
// addresses, our own Blobs and srcdoc frames are left to the response check.
bool app_window_navigation_allowed(const AppWindowNavigation& n);

// "plugin:window|create" arguments.
struct WindowRequest {
  std::string label;
  std::string url;
  std::string title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  bool center = false;
  std::optional<std::string> transient_for;
};
WindowRequest parse_window_request(const Call& call);

// The address a window loads for `url`: a path of our own scheme ("/index.html?x=1") for
// any window, or an http(s) address for a window that is not one of the app's own. Throws
// CommandError with the reason otherwise.
std::string window_page_uri(const std::string& label, const std::string& url);

std::string window_exists_error(const std::string& label);
std::string window_not_found_error(const std::string& label);

// A fresh random key (hex) that a window's bridge sends with every call.
std::string new_bridge_key();

// Compares without leaking where the texts differ.
bool same_key(const std::string& a, const std::string& b);

}  // namespace hm::host
