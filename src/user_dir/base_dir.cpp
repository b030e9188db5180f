#include "user_dir/base_dir.h"

#include <dirent.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace hm {

namespace fs = std::filesystem;

namespace {

// A descriptor of one entry of the per-user folder, closed with it.
class Entry {
 public:
  Entry() = default;
  explicit Entry(int fd) : fd_(fd) {}
  Entry(Entry&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Entry& operator=(Entry&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Entry() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Takes from the entry `name` of the folder `parent` every permission bit outside `allowed`
// when it is of the wanted kind and ours; anything else at the name, or nothing, is left alone,
// but a folder of another user is refused (a file of another user is replaced by its writer).
// A link at the name is the link itself (and so neither folder nor file) unless `follow`.
// The entry is looked at through an O_PATH descriptor, which opens nothing for reading (a FIFO
// or a device is only looked at); its mode is changed through a descriptor of the same file,
// so what was checked is what changes. Answers the O_PATH descriptor, to go further down.
Entry make_private(int parent, const char* name, const fs::path& path, bool folder, mode_t allowed,
                   bool follow = false) {
  const int nofollow = follow ? 0 : O_NOFOLLOW;
  Entry entry(::openat(parent, name, O_PATH | nofollow | O_CLOEXEC));
  struct stat st {};
  if (!entry || ::fstat(entry.fd(), &st) != 0) return Entry();
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return Entry();
  if (!folder && st.st_uid != ::geteuid()) return entry;
  if (st.st_uid != ::geteuid())
    throw std::runtime_error(path.string() + " belongs to another user (uid " + std::to_string(st.st_uid) +
                             "), who could change what Harrowmint keeps there; give it back to this user or remove it");
  if ((st.st_mode & 07777 & ~allowed) == 0) return entry;
  const mode_t mode = st.st_mode & allowed;
  Entry open(::openat(parent, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | nofollow | (folder ? O_DIRECTORY : 0)));
  struct stat again {};
  const bool same = open && ::fstat(open.fd(), &again) == 0 && again.st_dev == st.st_dev && again.st_ino == st.st_ino;
  // One the user may not read (mode 0200, say) changes through the O_PATH descriptor as a path.
  const std::string self = "/proc/self/fd/" + std::to_string(entry.fd());
  if (same ? ::fchmod(open.fd(), mode) != 0 : ::chmod(self.c_str(), mode) != 0)
    throw std::runtime_error("Unable to make " + path.string() + " private: " + std::strerror(errno));
  return entry;
}

// The folder `name` in `parent`, made private; its entry, to go further down from.
Entry private_folder(const Entry& parent, const fs::path& parent_path, const char* name) {
  if (!parent) return Entry();
  return make_private(parent.fd(), name, parent_path / name, true, 0700);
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
  // From the top down, each folder through the one above it: once a folder is private,
  // nobody else can swap what lies below it, and no link below the base is followed.
  Entry top = make_private(AT_FDCWD, base.c_str(), base, true, 0700, /*follow=*/true);
  const fs::path profiles_path = base / "profiles";
  Entry profiles = private_folder(top, base, "profiles");
  if (profiles) {
    // The listing reads the very folder that was made private (closedir closes its descriptor).
    const int readable = ::openat(profiles.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = readable >= 0 ? ::fdopendir(readable) : nullptr;
    if (!listing && readable >= 0) ::close(readable);
    if (listing) {
      std::vector<std::string> names;
      while (const dirent* e = ::readdir(listing)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
      }
      ::closedir(listing);
      for (const std::string& name : names) {
        Entry profile = private_folder(profiles, profiles_path, name.c_str());
        for (const char* sub : {"sessions", "terminals", "themes", "shaders"})
          private_folder(profile, profiles_path / name, sub);
      }
    }
  }
  for (const char* sub : {"logs", "control", "webview", "webview-cache"}) private_folder(top, base, sub);
  if (top) make_private(top.fd(), "control-api.json", base / "control-api.json", false, 0600);
}

std::filesystem::path ensure_base_dir() {
  auto dir = base_dir();
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("Unable to create " + dir.string() + ": " + std::strerror(errno));
  make_user_folders_private(dir);
  return dir;
}

}  // namespace hm
