#include "control_api/connection_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "control_api/connection_reader.h"

namespace hm::control_api {

namespace {

std::runtime_error system_error(int err) { return std::runtime_error(std::strerror(err)); }

// Reads a whole file; `no_follow` refuses a symbolic link at the name.
std::variant<std::string, int> read_whole(const std::filesystem::path& path, bool no_follow) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0));
  if (fd < 0) return errno;
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw system_error(errno);
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
}

// Puts `content` at `target` through a 0600 temporary file in the same folder and a rename,
// which replaces whatever entry has the name (a link included) without following it.
void replace_file_0600(const std::filesystem::path& target, std::string_view content) {
  std::string name = (target.parent_path() / ".control-api.json.tmp-XXXXXX").string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  int fd = ::mkostemp(buffer.data(), O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
  if (fd < 0) throw system_error(errno);
  std::filesystem::path temp(buffer.data());
  try {
    if (::fchmod(fd, 0600) != 0) throw system_error(errno);
    write_all(fd, content);
    if (::fsync(fd) != 0) throw system_error(errno);
    int rc = ::close(fd);
    fd = -1;
    if (rc != 0) throw system_error(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) throw system_error(errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

uint64_t now_epoch_ms() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

std::string format_connection_info(const ControlConnectionInfo& info) {
  nlohmann::ordered_json doc;
  doc["baseUrl"] = info.base_url;
  doc["authToken"] = info.auth_token;
  doc["updatedAtMs"] = info.updated_at_ms;
  return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void write_connection_file(const std::filesystem::path& folder, const ControlConnectionInfo& info) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw std::runtime_error(ec.message());
  replace_file_0600(folder / kConnectionFileName, format_connection_info(info));
}

std::variant<ControlConnectionInfo, ControlApiError> parse_connection_info(const std::filesystem::path& path) {
  auto text = read_whole(path, false);
  if (auto* err = std::get_if<int>(&text)) return ControlApiError{500, std::strerror(*err)};
  auto read = read_connection_info_json(std::get<std::string>(text));
  if (auto* message = std::get_if<std::string>(&read)) return ControlApiError{500, *message};
  return std::get<ControlConnectionInfo>(read);
}

void remove_connection_file_if_ours(const std::filesystem::path& folder, const std::string& token) {
  const std::filesystem::path path = folder / kConnectionFileName;
  auto text = read_whole(path, true);
  if (!std::holds_alternative<std::string>(text)) return;
  auto read = read_connection_info_json(std::get<std::string>(text));
  auto* info = std::get_if<ControlConnectionInfo>(&read);
  if (!info || info->auth_token != token) return;
  ::unlink(path.c_str());
}

}  // namespace hm::control_api
