#pragma once
// Shared objects registered once for the whole run and handed to commands by type.

#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace hm::host {

class ManagedState {
 public:
  // Registers `object` under its type. A type can be registered once only:
  // a second registration is a programming error and stops the process.
  template <typename T>
  void manage(std::shared_ptr<T> object) {
    manage_erased(std::type_index(typeid(T)), typeid(T).name(), std::static_pointer_cast<void>(std::move(object)));
  }

  // The registered object of type T, or nullptr.
  template <typename T>
  std::shared_ptr<T> try_get() const {
    return std::static_pointer_cast<T>(get_erased(std::type_index(typeid(T))));
  }

 private:
  void manage_erased(std::type_index type, const char* type_name, std::shared_ptr<void> object);
  std::shared_ptr<void> get_erased(std::type_index type) const;

  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> objects_;
};

}  // namespace hm::host
