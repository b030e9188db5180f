/*
 * Writes, reads back and removes the JSON file that carries the server's base URL and token.
 * Reading back and removal both go through read_whole and then the shared JSON reader, but only
 * reading back follows a symbolic link at the name. Writing leaves the replacement to the atomic
 * writer and afterwards sweeps up leftover temporaries. Removal compares the token first, so it
 * has to read and parse the file before it unlinks anything.
 */
#include "control_api/connection_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "atomic_file/atomic_file.h"
#include "control_api/connection_reader.h"

namespace hm::control_api {

namespace {

constexpr const char* kNotRegularFile = "the path is not a regular file";

// A file's bytes, or the reason it could not be read.
struct WholeFile {
  std::string text;
  std::optional<std::string> error;
};

// Reads a whole file; `no_follow` refuses a symbolic link at the name. Only a regular file
// is read: a FIFO or a device at the name is refused without waiting for it.
WholeFile read_whole(const std::filesystem::path& path, bool no_follow) {
  auto failure = [](std::string text) { return WholeFile{{}, std::move(text)}; };
  // O_NONBLOCK lets the open of a FIFO that has no writer return at once instead of hanging, so
  // the type check below gets the chance to refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (no_follow ? O_NOFOLLOW : 0));
  if (fd < 0) return failure(std::strerror(errno));
  // The type is taken from the open descriptor, not from the path, so the file checked is the file
  // read even if the name is replaced in between.
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close may overwrite errno, so the value is saved before it.
    int err = errno;
    ::close(fd);
    return failure(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return failure(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotRegularFile);
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal that arrives before any byte was read is no failure; the read is tried again.
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return failure(std::strerror(err));
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return WholeFile{std::move(text), std::nullopt};
}

// Temporary files of the writer this program used before the shared one: a start killed
// while writing left its token in one.
void remove_earlier_temporaries(const std::filesystem::path& folder) {
  const std::string prefix = std::string(".") + kConnectionFileName + ".tmp-";
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Matches the prefix plus exactly six characters: 22 + 6 = 28 in all, such as
    // ".control-api.json.tmp-a1B2c3". Other names in the folder stay.
    if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 && it->is_regular_file(ec))
      ::unlink(it->path().c_str());
  }
}

}  // namespace

uint64_t now_epoch_ms() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  // A negative count would wrap to a huge number in the cast.
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

std::string format_connection_info(const ControlConnectionInfo& info) {
  nlohmann::ordered_json doc;
  doc["baseUrl"] = info.base_url;
  doc["authToken"] = info.auth_token;
  doc["updatedAtMs"] = info.updated_at_ms;
  // With the replace handler, invalid UTF-8 in a value becomes U+FFFD; the default handler would
  // make dump throw.
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void write_connection_file(const std::filesystem::path& folder, const ControlConnectionInfo& info) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists sets no error here.
  if (ec) throw std::runtime_error("cannot create the folder " + folder.string() + ": " + ec.message());
  hm::atomic_file::WriteOptions options;
  options.links = hm::atomic_file::Links::replace_link;
  options.mode = 0600;
  options.left_temporaries = hm::atomic_file::LeftTemporaries::unheld;
  const std::filesystem::path path = folder / kConnectionFileName;
  try {
    hm::atomic_file::write_file(path, format_connection_info(info), options);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write the connection file " + path.string() + ": " + e.what());
  }
  remove_earlier_temporaries(folder);
}

std::variant<ControlConnectionInfo, ControlApiError> parse_connection_info(const std::filesystem::path& path) {
  auto file = read_whole(path, false);
  if (file.error) return ControlApiError{500, *file.error};
  auto read = read_connection_info_json(file.text);
  if (auto* message = std::get_if<std::string>(&read)) return ControlApiError{500, *message};
  return std::get<ControlConnectionInfo>(read);
}

void remove_connection_file_if_ours(const std::filesystem::path& folder, const std::string& token) {
  const std::filesystem::path path = folder / kConnectionFileName;
  auto file = read_whole(path, true);
  // A missing file ends here, and so does a symbolic link at the name, because O_NOFOLLOW makes
  // its open fail.
  if (file.error) return;
  auto read = read_connection_info_json(file.text);
  auto* info = std::get_if<ControlConnectionInfo>(&read);
  // Text that does not parse proves no ownership, so such a file stays too.
  if (!info || info->auth_token != token) return;
  ::unlink(path.c_str());
}

}  // namespace hm::control_api
