#pragma once
// The latest configuration document the windows handed over (`hold_config`), kept so that a
// change a window showed reaches config.json even when that window's own debounced write
// never runs: a page too busy to answer its close request in time, a SIGTERM right after
// the change. The host writes it when a window goes and at exit, unless a save carried it.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "host/managed_state.h"

namespace hm::profiles {

class HeldConfig {
 public:
  struct Document {
    std::string profile;  // the profile it was loaded for
    std::string text;
    bool keep_previous = false;  // the file it replaces is to be kept beside (it could not be read)
  };

  // Replaces what is held.
  void hold(Document document);
  // A save of `text` to `profile`'s config.json has landed: the held document is written
  // when it is that very text.
  void saved(std::string_view profile, std::string_view text);
  // The active profile changed: a document loaded for another one is never written.
  void drop();
  // The held document that no save has carried, for `active_profile` only; taken.
  std::optional<Document> take_unwritten(std::string_view active_profile);

 private:
  std::mutex mutex_;
  std::optional<Document> held_;
};

// Registers the one HeldConfig of the run as managed state.
void manage_held_config(hm::host::ManagedState& state);

// Writes the held document that no save carried into the active profile's config.json,
// with the writer `save_config` uses. Never throws: a failure is logged.
void write_held_config(HeldConfig& held);

}  // namespace hm::profiles
