/*
 * Keeps at most one configuration document in memory, under a mutex, until a save of it lands, the
 * profile changes or write_held_config takes it for disk.
 */
#include "profiles/held_config.h"

#include <exception>
#include <memory>

#include "host/log.h"
#include "profiles/documents.h"
#include "profiles/profiles.h"

namespace hm::profiles {

void HeldConfig::hold(Document document) {
  std::lock_guard lock(mutex_);
  held_ = std::move(document);
}

void HeldConfig::saved(std::string_view profile, std::string_view text) {
  std::lock_guard lock(mutex_);
  // The text is compared as well: when a save of older text lands after a newer document was held,
  // the newer one stays.
  if (held_ && held_->profile == profile && held_->text == text) held_.reset();
}

void HeldConfig::drop() {
  std::lock_guard lock(mutex_);
  held_.reset();
}

std::optional<HeldConfig::Document> HeldConfig::take_unwritten(std::string_view active_profile) {
  std::lock_guard lock(mutex_);
  if (!held_ || held_->profile != active_profile) return std::nullopt;
  // Moving out of an optional leaves it engaged, so the reset is what marks the document as taken.
  auto document = std::move(held_);
  held_.reset();
  return document;
}

void manage_held_config(hm::host::ManagedState& state) { state.manage(std::make_shared<HeldConfig>()); }

void write_held_config(HeldConfig& held) {
  try {
    const auto document = held.take_unwritten(read_active_profile());
    if (!document) return;
    save_config(document->text, document->keep_previous);
    hm::host::logger("profiles")->info("wrote the configuration a window had not written itself");
  } catch (const std::exception& e) {
    hm::host::logger("profiles")->error("could not write the configuration a window left unwritten: {}", e.what());
  }
}

}  // namespace hm::profiles
