/*
 * Opens the control server's TCP socket on the loopback address with port 0, reads back the port
 * the system picked, and hands the caller a descriptor that the caller must close.
 */
#include "control_api/listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hm::control_api {

std::variant<BoundListener, std::string> bind_loopback_listener() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::string(std::strerror(errno));
  // Takes the errno text before closing, since close() may overwrite errno. Failures after the
  // socket exists return through here, so the descriptor does not leak.
  auto fail = [fd]() {
    std::string text = std::strerror(errno);
    ::close(fd);
    return text;
  };
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return fail();
  if (::listen(fd, SOMAXCONN) != 0) return fail();
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return fail();
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
  return BoundListener{fd, text, ntohs(addr.sin_port)};
}

}  // namespace hm::control_api
