// Downloads in the web views: our own pages' Blob downloads land in the download folder;
// every other download is cancelled.
#include <glib.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

#include "host/app_impl.h"
#include "host/downloads.h"
#include "host/log.h"
#include "host/windows.h"

namespace hm::host {

namespace {

std::string download_uri(WebKitDownload* download) {
  WebKitURIRequest* request = webkit_download_get_request(download);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  return uri ? uri : "";
}

// Chooses the file when WebKit asks where to save. Returning TRUE tells WebKit the signal was
// handled, on the cancelled path too, so its default choice does not run.
gboolean decide_destination(WebKitDownload* download, const gchar* suggested, gpointer) {
  std::string error;
  const char* home = g_get_home_dir();
  std::filesystem::path folder =
      download_folder(g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD), home ? home : "/", &error);
  std::optional<std::filesystem::path> path;
  // Skipped when the folder could not be created, which leaves path empty and lets one branch
  // report both kinds of failure.
  if (error.empty()) path = reserve_download_file(folder, safe_download_name(suggested ? suggested : ""), &error);
  if (!path) {
    logger("host")->warn("download not saved in {}: {}", folder.string(), error);
    webkit_download_cancel(download);
    return TRUE;
  }
  // The destination is set as a URI, so the path is converted and escaped: a space becomes "%20".
  gchar* uri = g_filename_to_uri(path->c_str(), nullptr, nullptr);
  // The file is our own empty reservation: WebKit may write over it.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  logger("host")->info("download saved as {}", path->string());
  return TRUE;
}

void download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  std::string uri = download_uri(download);
  WebKitWebView* view = webkit_download_get_web_view(download);
  const char* page = view ? webkit_web_view_get_uri(view) : nullptr;
  // Both the blob address and the page showing in the view must be our own. A download without a
  // view has no page and is refused.
  if (!is_own_blob(uri) || !page || !is_own_page(page)) {
    logger("host")->warn("download refused: {} (from {})", uri, page ? page : "no page");
    webkit_download_cancel(download);
    return;
  }
  // Connected only for accepted downloads, so cancelling a refused one above does not reach the
  // failure handler.
  g_signal_connect(download, "decide-destination", G_CALLBACK(decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(+[](WebKitDownload* d, GError* error, gpointer) {
                     // A cancel from decide_destination arrives here as well, and its reason has
                     // already been logged there.
                     if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
                       logger("host")->warn("download failed: {} ({})", download_uri(d), error ? error->message : "");
                   }),
                   nullptr);
}

}  // namespace

void connect_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(download_started), nullptr);
}

}  // namespace hm::host
