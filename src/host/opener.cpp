/*
 * Decides which addresses may be opened and hands an address to the system's default application,
 * or to a record file while one is set. openable_uri does the checking; open_with_system does not
 * repeat it, so a caller has to check first. The record path is shared state guarded by
 * record_mutex.
 */
#include "host/opener.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <cstdio>
#include <mutex>

#include "host/gl_probe.h"
#include "host/log.h"

namespace hm::host {

namespace {

std::mutex record_mutex;
std::string record_path;

bool has_prefix(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0 && s.size() > std::char_traits<char>::length(prefix);
}

}  // namespace

bool is_web_address(const std::string& address) {
  return has_prefix(address, "http://") || has_prefix(address, "https://");
}

std::optional<std::string> openable_uri(const std::string& request) {
  if (is_web_address(request) || has_prefix(request, "mailto:") || has_prefix(request, "tel:")) return request;
  // A local folder, as an absolute path or a file:// address. Files are refused: opening
  // one could run a program.
  std::string path;
  if (!request.empty() && request[0] == '/') {
    path = request;
  } else if (request.rfind("file://", 0) == 0) {
    GFile* file = g_file_new_for_uri(request.c_str());
    char* local = g_file_get_path(file);
    if (local) path = local;
    g_free(local);
    g_object_unref(file);
  }
  if (path.empty()) return std::nullopt;
  struct stat st{};
  // stat follows symbolic links, so a link to a folder passes as a folder.
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  GFile* file = g_file_new_for_path(path.c_str());
  char* uri = g_file_get_uri(file);
  std::string out = uri ? uri : "";
  g_free(uri);
  g_object_unref(file);
  if (out.empty()) return std::nullopt;
  return out;
}

void set_open_record_file(std::string path) {
  std::lock_guard lock(record_mutex);
  record_path = std::move(path);
}

std::optional<std::string> open_with_system(const std::string& uri) {
  {
    // Held during the write as well, so recorded lines from several threads do not mix; it is
    // released before a real launch.
    std::lock_guard lock(record_mutex);
    if (!record_path.empty()) {
      std::FILE* f = std::fopen(record_path.c_str(), "a");
      if (!f) return "cannot write the open record " + record_path;
      std::fprintf(f, "%s\n", uri.c_str());
      std::fclose(f);
      return std::nullopt;
    }
  }
  GError* error = nullptr;
  // What the system opens does not inherit the variables set for our web views.
  GAppLaunchContext* launch = g_app_launch_context_new();
  for (const std::string& name : own_environment()) g_app_launch_context_unsetenv(launch, name.c_str());
  const bool launched = g_app_info_launch_default_for_uri(uri.c_str(), launch, &error);
  g_object_unref(launch);
  if (!launched) {
    std::string text = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    logger("shell")->warn("opening {} failed: {}", uri, text);
    return "Unable to open " + uri + ": " + text;
  }
  return std::nullopt;
}

}  // namespace hm::host
