#include "atomic_file/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

namespace hm::atomic_file {

namespace {

constexpr std::string_view kTempMarker = ".hmtmp-";
constexpr std::size_t kMaxStemInTempName = 200;  // keeps the temporary name under NAME_MAX

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

void write_all(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void copy_data(int from, int to) {
  // A reflink shares the blocks (btrfs, XFS); other file systems refuse it and get a copy.
  if (::ioctl(to, FICLONE, from) == 0) return;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno(errno);
    }
    if (n == 0) return;
    write_all(to, std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
}

// Temporary files of this target left by a save that was killed, older than any save could
// take: removed so that crashes do not pile up copies of the document.
constexpr time_t kStaleTemporaryAge = 600;

// True when no live writer holds the temporary file `name` of `dir` (its flock is free).
bool unheld(int dir, const char* name, const struct stat& seen) {
  Fd fd(::openat(dir, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (fd.fd < 0) return false;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0 || st.st_ino != seen.st_ino || st.st_dev != seen.st_dev) return false;
  return ::flock(fd.fd, LOCK_EX | LOCK_NB) == 0;
}

void remove_left_temporaries(const std::filesystem::path& folder, const std::string& prefix, LeftTemporaries which) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
    const bool left = which == LeftTemporaries::unheld ? unheld(::dirfd(dir), entry->d_name, st)
                                                       : now - st.st_mtime > kStaleTemporaryAge;
    if (left) ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

void sync_folder(const std::filesystem::path& folder) {
  // Makes the rename itself durable. Some file systems cannot sync a folder; the new
  // content is in place by now, so a failure here is not the caller's failure.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool rename_into_place(const std::filesystem::path& temp, const std::filesystem::path& target,
                       bool replace_existing) {
  if (replace_existing) {
    if (::rename(temp.c_str(), target.c_str()) != 0) throw_errno(errno);
    return true;
  }
  // Never replace: both steps fail with EEXIST when something is already there.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) return false;
  // File systems without the no-replace rename: a hard link has the same guarantee.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return true;
  }
  const int err = errno;
  if (err == EEXIST) return false;
  if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS) throw_errno(err);
  // Neither is available: a checked rename, the best this file system allows.
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return false;
  if (::rename(temp.c_str(), target.c_str()) != 0) throw_errno(errno);
  return true;
}

struct Existing {
  mode_t mode;
  uid_t uid;
  gid_t gid;
};

// Writes a new file beside `path` with `fill`, then moves it over `path`.
bool put_in_place(const std::filesystem::path& target, const WriteOptions& options,
                  std::optional<mode_t> forced_mode, const std::function<void(int)>& fill) {
  const std::filesystem::path path =
      options.links == Links::follow ? resolve_links(target) : target;
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";

  std::optional<Existing> existing;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) existing = Existing{st.st_mode & 07777, st.st_uid, st.st_gid};
  } else if (errno != ENOENT) {
    throw_errno(errno);
  }
  mode_t mode = forced_mode   ? *forced_mode
                : options.mode ? *options.mode
                : existing     ? existing->mode
                               : options.new_file_mode;

  std::string stem = path.filename().string();
  if (stem.size() > kMaxStemInTempName) stem.resize(kMaxStemInTempName);
  const std::string prefix = "." + stem + std::string(kTempMarker);
  std::string name = (folder / (prefix + "XXXXXX")).string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // mkostemp opens with O_CREAT | O_EXCL and mode 0600.
  Fd fd(::mkostemp(buffer.data(), O_CLOEXEC));
  if (fd.fd < 0) throw_errno(errno);
  const std::filesystem::path temp(buffer.data());
  // Held until the rename (through a second descriptor once the first is closed), so that
  // another process's clean-up never takes this file for one a killed save left.
  ::flock(fd.fd, LOCK_EX);
  Fd hold(::dup(fd.fd));

  try {
    if (::fchmod(fd.fd, mode) != 0) throw_errno(errno);
    if (existing && (existing->uid != ::geteuid() || existing->gid != ::getegid())) {
      // Only a privileged process can give the file back to its owner; others keep theirs.
      (void)::fchown(fd.fd, existing->uid, existing->gid);
    }
    fill(fd.fd);
    if (::fsync(fd.fd) != 0) throw_errno(errno);
    if (::close(fd.release()) != 0) throw_errno(errno);
    bool placed = rename_into_place(temp, path, options.replace_existing);
    if (!placed) {
      ::unlink(temp.c_str());
      return false;
    }
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  if (hold.fd >= 0) ::close(hold.release());
  sync_folder(folder);
  remove_left_temporaries(folder, prefix, options.left_temporaries);
  return true;
}

}  // namespace

void throw_errno(int error_number) { throw IoError(error_number, std::strerror(error_number)); }

std::filesystem::path resolve_links(const std::filesystem::path& start) {
  std::filesystem::path path = start;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return path;
      throw_errno(errno);
    }
    if (!S_ISLNK(st.st_mode)) return path;
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n;
    for (;;) {
      n = ::readlink(path.c_str(), link.data(), link.size());
      if (n < 0) throw_errno(errno);
      if (static_cast<std::size_t>(n) < link.size()) break;
      link.resize(link.size() * 2);
    }
    std::filesystem::path to(std::string(link.data(), static_cast<std::size_t>(n)));
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  throw_errno(ELOOP);
}

bool is_temporary_name(std::string_view file_name) {
  return !file_name.empty() && file_name.front() == '.' &&
         file_name.find(kTempMarker) != std::string_view::npos;
}

bool write_file(const std::filesystem::path& target, std::string_view content,
                const WriteOptions& options) {
  return put_in_place(target, options, std::nullopt, [&](int fd) { write_all(fd, content); });
}

bool clone_or_copy(const std::filesystem::path& source, const std::filesystem::path& destination,
               const WriteOptions& options) {
  static const char* kNotRegular =
      "the source path is neither a regular file nor a symlink to a regular file";
  struct stat st {};
  if (::stat(source.c_str(), &st) != 0) throw_errno(errno);
  if (!S_ISREG(st.st_mode)) throw IoError(0, kNotRegular);
  // O_NONBLOCK: a FIFO swapped in after the check must not hang the open.
  Fd src(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (src.fd < 0) throw_errno(errno);
  if (::fstat(src.fd, &st) != 0) throw_errno(errno);
  if (!S_ISREG(st.st_mode)) throw IoError(0, kNotRegular);
  int flags = ::fcntl(src.fd, F_GETFL);
  if (flags >= 0) ::fcntl(src.fd, F_SETFL, flags & ~O_NONBLOCK);
  return put_in_place(destination, options, st.st_mode & 07777,
                      [&](int fd) { copy_data(src.fd, fd); });
}

}  // namespace hm::atomic_file
