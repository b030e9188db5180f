/*
 * Decides by label which windows are the app's own, which addresses a window may load or move to,
 * and who may read the app's files. The label list is the one piece of shared state:
 * set_app_window_labels replaces it, and is_app_window_label and window_page_uri read it. The
 * address checks compare text prefixes against kOwnScheme and kOwnOrigin. Bad input ends in
 * call.fail_arg or a CommandError whose text goes back to the caller.
 */
#include "host/windows.h"

#include <sys/random.h>

#include <cstdio>

namespace hm::host {

namespace {
std::vector<std::string>& app_window_labels() {
  static std::vector<std::string> labels{"main", "settings", "assistant"};
  return labels;
}
}  // namespace

bool is_app_window_label(const std::string& label) {
  for (const auto& l : app_window_labels())
    if (l == label) return true;
  return false;
}

void set_app_window_labels(std::vector<std::string> labels) { app_window_labels() = std::move(labels); }

bool is_own_page(const std::string& uri) {
  const std::string_view origin = kOwnOrigin;
  return uri.size() > origin.size() && uri.compare(0, origin.size(), origin) == 0 && uri[origin.size()] == '/';
}

namespace {

bool starts_with(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

std::string without_fragment(const std::string& uri) { return uri.substr(0, uri.find('#')); }

// Addresses that, in the top frame, would put another document in place of the app's page.
bool replaces_app_page(const std::string& uri) {
  if (starts_with(uri, std::string(kOwnScheme) + ":")) return true;
  return starts_with(uri, "about:") && !starts_with(uri, "about:srcdoc");
}

}  // namespace

AssetAccess asset_access(const std::optional<std::string>& origin, std::optional<bool> app_window) {
  // An empty app_window does not equal false, so a request with no known view goes on to the
  // origin checks.
  if (app_window == false) return AssetAccess::refuse;
  if (!origin) return AssetAccess::serve;
  return *origin == kOwnOrigin ? AssetAccess::serve_to_own_origin : AssetAccess::refuse;
}

bool app_window_navigation_allowed(const AppWindowNavigation& n) {
  if (!replaces_app_page(n.uri)) return true;
  // The target must contain '#': from "/a", going to "/a#x" passes here, but "/a" itself would
  // load the page again and has to meet the test below.
  if (n.uri.find('#') != std::string::npos && is_own_page(n.view_uri) &&
      without_fragment(n.uri) == without_fragment(n.view_uri))
    return true;
  return n.view_loading && n.uri == n.view_uri && !n.user_gesture && !n.link_or_form;
}

namespace {

int dimension(const Call& call, std::string_view key) {
  // The range is tested while the value is unsigned, so the cast to int cannot overflow.
  uint32_t v = call.u32(key);
  if (v == 0 || v > 100000) call.fail_arg(key, "a window size must be between 1 and 100000");
  return static_cast<int>(v);
}

std::optional<int> optional_dimension(const Call& call, std::string_view key) {
  auto it = call.args.find(std::string(key));
  // Absent and null both mean no minimum; a given 0 still goes to dimension and is rejected.
  if (it == call.args.end() || it->is_null()) return std::nullopt;
  return dimension(call, key);
}

}  // namespace

WindowRequest parse_window_request(const Call& call) {
  WindowRequest r;
  r.label = call.text("label");
  if (r.label.empty()) call.fail_arg("label", "a window label must not be empty");
  r.url = call.text("url");
  r.title = call.text("title");
  r.width = dimension(call, "width");
  r.height = dimension(call, "height");
  r.min_width = optional_dimension(call, "minWidth");
  r.min_height = optional_dimension(call, "minHeight");
  r.center = call.bool_or_null("center").value_or(false);
  r.transient_for = call.text_or_null("transientFor");
  return r;
}

std::string window_page_uri(const std::string& label, const std::string& url) {
  // "/index.html" gets our origin put before it, but "//host/x" is not taken as a path and ends as
  // unsupported.
  if (!url.empty() && url[0] == '/' && (url.size() < 2 || url[1] != '/')) return std::string(kOwnOrigin) + url;
  if (is_own_page(url)) return url;
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  if (web && !is_app_window_label(label)) return url;
  if (web) throw CommandError("window `" + label + "` shows only the app's own pages");
  throw CommandError("unsupported window address \"" + url + "\"");
}

std::string window_exists_error(const std::string& label) {
  return "a window with the label `" + label + "` already exists";
}

std::string window_not_found_error(const std::string& label) { return "window `" + label + "` not found"; }

std::string new_bridge_key() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    // A call may fill only part of the buffer, so the next one continues at `got` until all 16
    // bytes are there, giving 32 hex digits.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) continue;
    got += static_cast<size_t>(n);
  }
  std::string out;
  char buf[3];
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x", b);
    out += buf;
  }
  return out;
}

bool same_key(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered over the full length instead of stopping at the first one; only
  // unequal lengths return early.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace hm::host
