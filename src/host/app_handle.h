#pragma once
// What a command sees of the application: managed state, events, the runtime, the menu.

#include <optional>
#include <string>

#include "host/event_sink.h"
#include "host/managed_state.h"
#include "host/menu_bar.h"

namespace hm {
class Runtime;
}

namespace hm::host {

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual ManagedState& state() = 0;
  virtual EventSink& events() = 0;
  virtual Runtime& runtime() = 0;
  // Asks the event loop to end with `code`; the exit hook runs before the process ends.
  virtual void request_exit(int code) = 0;
  // Makes `bar` the application's menu bar, replacing the previous one. Main thread only.
  // Returns the windowing layer's error text; a host without menus always fails.
  virtual std::optional<std::string> set_menu_bar(const MenuBar& bar) { return "this host has no menu bar"; }
};

}  // namespace hm::host
