/*
 * Reads a regular file whole through one descriptor and checks that it is UTF-8 before returning
 * it.
 */
#include "profiles/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "atomic_file/atomic_file.h"
#include "text/utf8.h"

namespace hm::profiles {

namespace {

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string read_text_file(const std::filesystem::path& path) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before its type can be
  // checked.
  Fd fd{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (fd.fd < 0) atomic_file::throw_errno(errno);
  struct stat st {};
  // Checks the opened descriptor, not the path, so the file checked is the file read even if the
  // path is replaced meanwhile.
  if (::fstat(fd.fd, &st) != 0) atomic_file::throw_errno(errno);
  if (S_ISDIR(st.st_mode)) atomic_file::throw_errno(EISDIR);
  if (!S_ISREG(st.st_mode)) throw atomic_file::IoError(0, "the path is not a regular file");
  int flags = ::fcntl(fd.fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd.fd, F_SETFL, flags & ~O_NONBLOCK);

  std::string text;
  // The size is only a hint; the loop reads until end of file.
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      atomic_file::throw_errno(errno);
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  if (!hm::text::is_valid_utf8(text)) throw atomic_file::IoError(0, "stream did not contain valid UTF-8");
  return text;
}

}  // namespace hm::profiles
