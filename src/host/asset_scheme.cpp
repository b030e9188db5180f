// The app's own scheme: pages and their files from the asset table.
#include "host/app_impl.h"

#include <libsoup/soup.h>

#include "assets/asset_table.h"
#include "host/log.h"
#include "host/windows.h"

namespace hm::host {

namespace {

// The request's Origin header, when it has one.
std::optional<std::string> request_origin(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  if (!origin) return std::nullopt;
  return std::string(origin);
}

}  // namespace

void App::Impl::serve_asset(WebKitURISchemeRequest* request) {
  std::string key = hm::assets::asset_key_for_path(webkit_uri_scheme_request_get_uri(request));
  // Whether the view that asks is one of the app's windows (a web-page window is not).
  std::optional<bool> app_window;
  if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request)) {
    app_window = false;
    for (const auto& [label, w] : windows)
      if (w->view == view) app_window = w->app_window;
  }
  const std::optional<std::string> origin = request_origin(request);
  const AssetAccess access = asset_access(origin, app_window);
  std::optional<std::string> body;
  if (access != AssetAccess::refuse && config.assets) body = config.assets->lookup(key);
  int status = 200;
  std::string type(hm::assets::mime_type_for(key));
  if (access == AssetAccess::refuse) {
    logger("host")->warn("refused {} to {}", key, origin ? *origin : std::string("a window that is not the app's"));
    status = 403;
    body = "";
    type = "text/plain; charset=utf-8";
  } else if (!body) {
    status = 404;
    body = "asset not found: " + key;
    type = "text/plain; charset=utf-8";
  }
  auto* holder = new std::string(std::move(*body));
  GBytes* bytes = g_bytes_new_with_free_func(holder->data(), holder->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, holder);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, status, status == 200 ? "OK" : status == 403 ? "Forbidden" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  // Our own pages (module scripts and stylesheets ask in CORS mode) may read what they load;
  // no other origin may. The answer depends on the Origin, so caches must keep it apart.
  if (access == AssetAccess::serve_to_own_origin) soup_message_headers_append(headers, "Access-Control-Allow-Origin", kOwnOrigin);
  soup_message_headers_append(headers, "Vary", "Origin");
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace hm::host
