#pragma once
// A small blocking HTTP/1.1 client over a real TCP socket, for tests against the server.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hm::test {

struct HttpResponse {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (ASCII case ignored), or "" when absent.
  std::string header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
      if (k.size() != name.size()) continue;
      bool same = true;
      for (size_t i = 0; i < k.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(k[i])) != std::tolower(static_cast<unsigned char>(name[i])))
          same = false;
      if (same) return v;
    }
    return "";
  }
  bool has_header(const std::string& name) const {
    for (const auto& [k, v] : headers)
      if (strcasecmp(k.c_str(), name.c_str()) == 0) return true;
    return false;
  }
};

// One connection; send raw bytes, read one response at a time.
class HttpConnection {
 public:
  explicit HttpConnection(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::runtime_error("connect failed");
  }
  ~HttpConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  HttpConnection(const HttpConnection&) = delete;

  void send_raw(const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;  // the server may close early (a refused body)
      off += static_cast<size_t>(n);
    }
  }

  // Reads one response (Content-Length or until close). Throws on time-out.
  HttpResponse read_response(int timeout_ms = 5000) {
    size_t head_end;
    while ((head_end = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill(timeout_ms)) throw std::runtime_error("connection closed before a response: " + buffer_);
    }
    HttpResponse res;
    std::string head = buffer_.substr(0, head_end);
    buffer_.erase(0, head_end + 4);
    size_t line_end = head.find("\r\n");
    std::string status_line = head.substr(0, line_end);
    res.status = std::stoi(status_line.substr(status_line.find(' ') + 1, 3));
    size_t pos = line_end == std::string::npos ? head.size() : line_end + 2;
    while (pos < head.size()) {
      size_t end = head.find("\r\n", pos);
      if (end == std::string::npos) end = head.size();
      std::string line = head.substr(pos, end - pos);
      size_t colon = line.find(':');
      std::string value = line.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.erase(0, 1);
      res.headers.emplace_back(line.substr(0, colon), value);
      pos = end + 2;
    }
    if (res.status == 100) return read_response(timeout_ms);
    std::string length = res.header("Content-Length");
    if (!length.empty()) {
      size_t need = std::stoul(length);
      while (buffer_.size() < need)
        if (!fill(timeout_ms)) throw std::runtime_error("connection closed inside a body");
      res.body = buffer_.substr(0, need);
      buffer_.erase(0, need);
    } else {
      while (fill(timeout_ms)) {
      }
      res.body = std::move(buffer_);
      buffer_.clear();
    }
    return res;
  }

  // Makes the coming close a reset (RST) instead of an orderly end.
  void reset_on_close() {
    linger hard{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  }

  // True when the server closed the connection within `timeout_ms`.
  bool closed_by_peer(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeout_ms) <= 0) return false;
    char c;
    ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK);
    return n == 0 || (n < 0 && errno == ECONNRESET);
  }

 private:
  bool fill(int timeout_ms) {
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, timeout_ms);
    if (r == 0) throw std::runtime_error("time-out waiting for the server");
    char chunk[65536];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  int fd_ = -1;
  std::string buffer_;
};

// Connections whose local port is `port` in CLOSE_WAIT: the peer left and the socket of
// this end (the server's) is still open.
inline int close_wait_count(uint16_t port) {
  int fd = ::open("/proc/net/tcp", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::string table;
  char chunk[65536];
  ssize_t n;
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) table.append(chunk, static_cast<size_t>(n));
  ::close(fd);
  char local[16];
  std::snprintf(local, sizeof local, ":%04X", port);
  int count = 0;
  size_t start = table.find('\n');
  while (start != std::string::npos && start + 1 < table.size()) {
    size_t end = table.find('\n', start + 1);
    std::string line = table.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    start = end;
    // "sl local_address rem_address st ...": the local address is the second field.
    char slot[16], local_address[64], remote[64], state[8];
    if (std::sscanf(line.c_str(), "%15s %63s %63s %7s", slot, local_address, remote, state) != 4) continue;
    std::string address = local_address;
    if (address.size() >= 5 && address.substr(address.size() - 5) == local && std::string(state) == "08") ++count;
  }
  return count;
}

// One request on a fresh connection. `headers` are whole lines without CRLF.
inline HttpResponse http_request(uint16_t port, const std::string& method, const std::string& target,
                                 const std::vector<std::string>& headers = {}, const std::string* body = nullptr) {
  std::string raw = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
  for (const auto& h : headers) raw += h + "\r\n";
  if (body) raw += "Content-Length: " + std::to_string(body->size()) + "\r\n";
  raw += "\r\n";
  if (body) raw += *body;
  HttpConnection connection(port);
  connection.send_raw(raw);
  return connection.read_response();
}

}  // namespace hm::test
