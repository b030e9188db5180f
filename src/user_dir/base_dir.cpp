#include "user_dir/base_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace hm {

namespace fs = std::filesystem;

namespace {

// Takes from `path` (followed if a link) every permission bit outside `allowed` when it is
// of the wanted kind and ours; anything else at the name, or nothing, is left alone, but a
// folder of another user is refused (a file of another user is replaced by its writer).
void make_private(const fs::path& path, bool folder, mode_t allowed) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return;
  if (!folder && st.st_uid != ::geteuid()) return;
  if (st.st_uid != ::geteuid())
    throw std::runtime_error(path.string() + " belongs to another user (uid " + std::to_string(st.st_uid) +
                             "), who could change what Harrowmint keeps there; give it back to this user or remove it");
  if ((st.st_mode & 07777 & ~allowed) == 0) return;
  if (::chmod(path.c_str(), st.st_mode & allowed) != 0)
    throw std::runtime_error("Unable to make " + path.string() + " private: " + std::strerror(errno));
}

}  // namespace

std::filesystem::path home_dir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home);
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  int rc = getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result);
  if (rc == 0 && result && result->pw_dir && *result->pw_dir) return std::filesystem::path(result->pw_dir);
  throw std::runtime_error(std::string("Unable to determine home directory: ") +
                           (rc ? std::strerror(rc) : "no home folder for this user"));
}

std::filesystem::path base_dir() { return home_dir() / ".harrowmint"; }

void make_user_folders_private(const fs::path& base) {
  // From the top down: once a folder is private, nobody else can swap what lies below it.
  make_private(base, true, 0700);
  const fs::path profiles = base / "profiles";
  make_private(profiles, true, 0700);
  std::error_code ec;
  for (auto it = fs::directory_iterator(profiles, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    make_private(it->path(), true, 0700);
    for (const char* sub : {"sessions", "terminals", "themes", "shaders"}) make_private(it->path() / sub, true, 0700);
  }
  for (const char* sub : {"logs", "control", "webview", "webview-cache"}) make_private(base / sub, true, 0700);
  make_private(base / "control-api.json", false, 0600);
}

std::filesystem::path ensure_base_dir() {
  auto dir = base_dir();
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("Unable to create " + dir.string() + ": " + std::strerror(errno));
  make_user_folders_private(dir);
  return dir;
}

}  // namespace hm
