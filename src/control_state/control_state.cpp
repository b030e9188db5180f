/*
 * Builds the shared control object in two steps: create_control_state gets the folder, draws the
 * token and id and hands the object out, and register_control_state later passes it to the
 * application's managed state.
 */
#include "control_state/control_state.h"

#include <stdexcept>

#include "user_dir/base_dir.h"

namespace hm::control {

ControlState::ControlState(hm::host::AppHandle* app, std::filesystem::path base_dir, std::string auth_token,
                           std::string instance_id, std::shared_ptr<hm::pty::PtyManager> pty_manager)
    : app_(app),
      base_dir_(std::move(base_dir)),
      auth_token_(std::move(auth_token)),
      instance_id_(std::move(instance_id)),
      pty_manager_(std::move(pty_manager)) {}

std::optional<std::string> create_control_state(hm::host::AppHandle& app,
                                                std::shared_ptr<hm::pty::PtyManager> pty_manager,
                                                std::shared_ptr<ControlState>& out) {
  std::filesystem::path dir;
  // A folder failure becomes error text instead of an exception, and `out` stays as it was, since
  // it is assigned only at the end.
  try {
    dir = hm::ensure_base_dir();
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
  std::string token = generate_random_token(kTokenLength);
  std::string instance_id = generate_random_token(kInstanceIdLength);
  // The state keeps the plain address of `app` without owning it, so `app` must outlive the state.
  out = std::make_shared<ControlState>(&app, std::move(dir), std::move(token), std::move(instance_id),
                                       std::move(pty_manager));
  return std::nullopt;
}

void register_control_state(hm::host::AppHandle& app, std::shared_ptr<ControlState> state) {
  app.state().manage(std::move(state));
}

}  // namespace hm::control
