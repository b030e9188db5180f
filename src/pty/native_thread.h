#pragma once
// Threads the program starts itself (terminal I/O threads, the shell warm-up): detached,
// with the stack size from HARROWMINT_THREAD_STACK_SIZE (bytes, decimal, an optional
// leading "+"; read once), 2 MiB when it is absent or not a number.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace hm::pty {

inline constexpr std::size_t kDefaultThreadStackSize = 2 * 1024 * 1024;

// The stack size a value of the variable gives (none when absent): the default for an
// absent or malformed value.
std::size_t parse_thread_stack_size(std::optional<std::string_view> value);

// The stack size of this run (the variable is read on the first call).
std::size_t thread_stack_size();

// Starts `body` on a detached thread. A thread that cannot be created stops the program
// with "failed to spawn thread".
void spawn_detached_thread(std::function<void()> body);

}  // namespace hm::pty
