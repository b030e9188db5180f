/*
 * Starts detached threads whose stack size comes from an environment variable. The size is parsed
 * once, then raised and rounded for each thread; the body travels to thread_main as a heap object,
 * which the new thread owns and frees.
 */
#include "pty/native_thread.h"

#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace hm::pty {

std::size_t parse_thread_stack_size(std::optional<std::string_view> value) {
  if (!value) return kDefaultThreadStackSize;
  std::string_view v = *value;
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return kDefaultThreadStackSize;
  std::size_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return kDefaultThreadStackSize;
    std::size_t digit = static_cast<std::size_t>(c - '0');
    // Tested before multiplying, so n * 10 + digit cannot wrap around.
    if (n > (SIZE_MAX - digit) / 10) return kDefaultThreadStackSize;  // does not fit
    n = n * 10 + digit;
  }
  return n;
}

std::size_t thread_stack_size() {
  // Later changes to the environment have no effect, as the static is initialised only once.
  static const std::size_t size = [] {
    const char* v = std::getenv("HARROWMINT_THREAD_STACK_SIZE");
    return parse_thread_stack_size(v ? std::optional<std::string_view>(v) : std::nullopt);
  }();
  return size;
}

namespace {

[[noreturn]] void fatal_spawn() {
  std::fputs("failed to spawn thread\n", stderr);
  std::fflush(stderr);
  std::abort();
}

void* thread_main(void* arg) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
  (*body)();
  return nullptr;
}

}  // namespace

void spawn_detached_thread(std::function<void()> body) {
  // Round the size up to whole pages and to the system's minimum.
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::size_t size = thread_stack_size();
  if (size < static_cast<std::size_t>(PTHREAD_STACK_MIN)) size = PTHREAD_STACK_MIN;
  // With 4096-byte pages, 100001 becomes 102400. A parsed 0 has already been raised to the
  // minimum.
  size = (size + page - 1) / page * page;

  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) fatal_spawn();
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (pthread_attr_setstacksize(&attr, size) != 0) fatal_spawn();
  auto* arg = new std::function<void()>(std::move(body));
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, thread_main, arg);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // No thread took ownership, so the body is still ours; after a successful create it must not
    // be touched here.
    delete arg;
    fatal_spawn();
  }
}

}  // namespace hm::pty
