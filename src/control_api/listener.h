#pragma once
// The control server's listening socket on the loopback interface.

#include <cstdint>
#include <string>
#include <variant>

namespace hm::control_api {

struct BoundListener {
  int fd = -1;        // listening, non-blocking, close-on-exec
  std::string host;   // "127.0.0.1"
  uint16_t port = 0;  // chosen by the system
  std::string base_url() const { return "http://" + host + ":" + std::to_string(port); }
};

// Binds 127.0.0.1:0 and listens. On failure: the system's error text.
std::variant<BoundListener, std::string> bind_loopback_listener();

}  // namespace hm::control_api
