#pragma once
// The system's text for an errno value, for the PTY layer's error messages.

#include <cstring>
#include <string>

namespace hm::pty {

inline std::string errno_text(int err) { return std::strerror(err); }

}  // namespace hm::pty
