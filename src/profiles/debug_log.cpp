/*
 * Echoes each log entry to a standard stream, then appends the same line to the log file. The
 * entry is built once, newline included, so both places get identical text. File errors are thrown
 * by append_to_file and caught in debug_log, which reports them on stderr instead of passing them
 * to the caller.
 */
#include "profiles/debug_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "atomic_file/atomic_file.h"
#include "profiles/profiles.h"
#include "user_dir/base_dir.h"

namespace hm::profiles {

namespace {

// One write per entry where the system allows it, so entries of concurrent writers do
// not interleave. Echo failures (a closed or broken stream) are ignored.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the data; the rest goes out in the next round.
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

uint64_t now_seconds() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  // A clock set before 1970 gives 0 instead of wrapping to a huge unsigned number.
  return s > 0 ? static_cast<uint64_t>(s) : 0;
}

void append_to_file(const std::string& line) {
  const std::filesystem::path path = debug_log_path();
  create_dirs(path.parent_path());
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) atomic_file::throw_errno(errno);
  const bool ok = write_all(fd, line);
  // Saved before close, which may overwrite errno; the descriptor is closed even when the write
  // failed.
  const int err = errno;
  const bool closed = ::close(fd) == 0;
  if (!ok) atomic_file::throw_errno(err);
  if (!closed) atomic_file::throw_errno(errno);
}

}  // namespace

std::string format_debug_log_entry(uint64_t epoch_seconds, std::string_view level,
                                   std::string_view scope, std::string_view message,
                                   const std::optional<std::string>& payload) {
  std::string line = "[";
  line.append(std::to_string(epoch_seconds)).append(":harrowmint:").append(level).append(":").append(scope).append("] ").append(message);
  // An empty payload is treated like a missing one, so no dangling " | " is written.
  if (payload && !payload->empty()) line.append(" | ").append(*payload);
  return line;
}

std::filesystem::path debug_log_path() { return hm::base_dir() / "logs" / "debug.log"; }

void debug_log(std::string_view level, std::string_view scope, std::string_view message,
               const std::optional<std::string>& payload) {
  const std::string line =
      format_debug_log_entry(now_seconds(), level, scope, message, payload) + "\n";
  const bool to_stderr = level == "warn" || level == "error";
  write_all(to_stderr ? STDERR_FILENO : STDOUT_FILENO, line);

  // Checked apart from the append so that a missing home folder ends quietly, without a warning
  // for every entry.
  try {
    (void)hm::home_dir();
  } catch (const std::exception&) {
    return;  // no per-user folder: the echo is all there is
  }
  try {
    append_to_file(line);
  } catch (const std::exception& e) {
    write_all(STDERR_FILENO,
              std::string("[harrowmint:warn:logging] Failed to append debug log file | ") +
                  e.what() + "\n");
  }
}

}  // namespace hm::profiles
