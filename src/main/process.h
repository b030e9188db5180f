#pragma once
// Process preparation before anything else runs.

#include <functional>
#include <optional>
#include <string>

namespace hm::app {

// Reopens a closed standard input, output or error on /dev/null (read and write),
// ignores SIGPIPE for the whole process and raises its open-file limit to the hard limit
// (shells keep the limit it had).
void prepare_process();

// Runs `fn` on a new thread with an 8 MiB stack and waits for it. Returns false when
// the thread cannot be created.
bool run_on_big_stack(const std::function<void()>& fn);

}  // namespace hm::app
