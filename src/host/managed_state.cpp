/*
 * Stores type-erased objects in a map keyed by type, with one mutex around both insertion and
 * lookup.
 */
#include "host/managed_state.h"

#include <cstdio>
#include <cstdlib>

namespace hm::host {

void ManagedState::manage_erased(std::type_index type, const char* type_name, std::shared_ptr<void> object) {
  std::lock_guard lock(mutex_);
  // emplace leaves an entry that is already there untouched and reports false, which leads to the
  // abort.
  if (!objects_.emplace(type, std::move(object)).second) {
    std::fprintf(stderr, "state for type '%s' is already being managed\n", type_name);
    std::fflush(stderr);
    std::abort();
  }
}

std::shared_ptr<void> ManagedState::get_erased(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = objects_.find(type);
  return it == objects_.end() ? nullptr : it->second;
}

}  // namespace hm::host
