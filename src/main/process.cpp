/*
 * Readies process-wide descriptors, signals and limits, and runs a callable on a thread with a
 * chosen stack size.
 */
#include "main/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>

#include "pty/child.h"

namespace hm::app {

void prepare_process() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      int opened = open("/dev/null", O_RDWR);
      // open returns the lowest free descriptor, normally fd itself; only another number needs
      // moving.
      if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
      }
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  hm::pty::raise_open_file_limit();
}

bool run_on_big_stack(const std::function<void()>& fn) {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  if (pthread_attr_setstacksize(&attr, 8u * 1024 * 1024) != 0) {
    pthread_attr_destroy(&attr);
    return false;
  }
  pthread_t thread;
  // The new thread deletes this copy; if creation fails, the caller does. An exception leaving fn
  // would end the process.
  auto* heap = new std::function<void()>(fn);
  int rc = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        auto* f = static_cast<std::function<void()>*>(p);
        (*f)();
        delete f;
        return nullptr;
      },
      heap);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete heap;
    return false;
  }
  // Waiting here lets fn capture the caller's locals by reference.
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace hm::app
