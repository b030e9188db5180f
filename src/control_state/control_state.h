#pragma once
// The control subsystem's one shared object: the per-user folder, the tab records, the
// requests waiting for the main window, the application handle, the PTY manager, the
// bearer token and the instance id. Created by the setup hook, then reached by commands
// as the managed state `controlState` and by the control server's routes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "control_state/pending_requests.h"
#include "control_state/random_token.h"
#include "control_state/tab_records.h"
#include "host/app_handle.h"

namespace hm::pty {
class PtyManager;
}

namespace hm::control {

class ControlState {
 public:
  ControlState(hm::host::AppHandle* app, std::filesystem::path base_dir, std::string auth_token,
               std::string instance_id, std::shared_ptr<hm::pty::PtyManager> pty_manager);
  ControlState(const ControlState&) = delete;
  ControlState& operator=(const ControlState&) = delete;

  hm::host::AppHandle* app() const { return app_; }  // lives for the whole run; null in some tests
  const std::filesystem::path& base_dir() const { return base_dir_; }
  const std::string& auth_token() const { return auth_token_; }
  const std::string& instance_id() const { return instance_id_; }
  const std::shared_ptr<hm::pty::PtyManager>& pty_manager() const { return pty_manager_; }

  ControlSession session;                        // tab records, own mutex
  PendingWindowRequests pending_window_requests;  // own mutex

 private:
  hm::host::AppHandle* app_;
  std::filesystem::path base_dir_;
  std::string auth_token_;
  std::string instance_id_;
  std::shared_ptr<hm::pty::PtyManager> pty_manager_;
};

// Setup steps. First: resolve the per-user folder and create the state with a fresh
// 48-character token and 8-character instance id (returns the error text when the
// folder cannot be had). Later, after the control server's steps: register it as
// managed state so that commands receive it.
std::optional<std::string> create_control_state(hm::host::AppHandle& app,
                                                std::shared_ptr<hm::pty::PtyManager> pty_manager,
                                                std::shared_ptr<ControlState>& out);
void register_control_state(hm::host::AppHandle& app, std::shared_ptr<ControlState> state);

}  // namespace hm::control
