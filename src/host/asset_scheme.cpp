// The app's own scheme: pages and their files from the asset table.
#include "host/app_impl.h"

#include <libsoup/soup.h>

#include "assets/asset_table.h"

namespace hm::host {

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
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace hm::host
