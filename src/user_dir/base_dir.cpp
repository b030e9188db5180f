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

// One entry of the per-user folder, open without following a link at its name (the base
// folder itself is opened through links: ~/.harrowmint may be one).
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

// The entry `name` inside the folder `parent`, never through a link: a link at the name is
// the link itself (and so neither folder nor file below). O_PATH opens nothing for reading,
// so a FIFO or a device at the name is only looked at.
Entry open_entry(int parent, const char* name) {
  return Entry(::openat(parent, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// Takes from the open entry every permission bit outside `allowed` when it is of the wanted
// kind and ours; anything else is left alone, but a folder of another user is refused (a file
// of another user is replaced by its writer). The mode is set on the open entry itself, so
// what was checked is what changes.
void make_private(const Entry& entry, const fs::path& path, bool folder, mode_t allowed) {
  struct stat st {};
  if (!entry || ::fstat(entry.fd(), &st) != 0) return;
  if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode)) return;
  if (!folder && st.st_uid != ::geteuid()) return;
  if (st.st_uid != ::geteuid())
    throw std::runtime_error(path.string() + " belongs to another user (uid " + std::to_string(st.st_uid) +
                             "), who could change what Harrowmint keeps there; give it back to this user or remove it");
  if ((st.st_mode & 07777 & ~allowed) == 0) return;
  // The entry's own descriptor as a path: the mode of what was looked at, not of what the
  // name may lead to by now.
  const std::string self = "/proc/self/fd/" + std::to_string(entry.fd());
  if (::chmod(self.c_str(), st.st_mode & allowed) != 0)
    throw std::runtime_error("Unable to make " + path.string() + " private: " + std::strerror(errno));
}

// The folder `name` in `parent`, made private; its entry, to go further down from.
Entry private_folder(const Entry& parent, const fs::path& parent_path, const char* name) {
  if (!parent) return Entry();
  Entry folder = open_entry(parent.fd(), name);
  make_private(folder, parent_path / name, true, 0700);
  return folder;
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
  Entry top(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  make_private(top, base, true, 0700);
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
  if (top) make_private(open_entry(top.fd(), "control-api.json"), base / "control-api.json", false, 0600);
}

std::filesystem::path ensure_base_dir() {
  auto dir = base_dir();
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("Unable to create " + dir.string() + ": " + std::strerror(errno));
  make_user_folders_private(dir);
  return dir;
}

}  // namespace hm
