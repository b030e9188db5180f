#include "main/setup_app.h"

namespace hm::app {

std::optional<std::string> setup_app(hm::host::AppHandle& app) {
  // Steps, in order (each returns its error text or nothing):
  // if (auto err = start_control_state(app)) return err;
  (void)app;
  return std::nullopt;
}

}  // namespace hm::app
