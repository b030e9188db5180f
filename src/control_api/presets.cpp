/*
 * Reads the stored preset buttons from disk and flattens them into one list for the API. The
 * loader finds the active profile, picks that profile's config file or the legacy one, and parses
 * it with the record types built at the top. Exceptions thrown on the way are turned into the
 * error string of the result, so callers handle a single failure form. No state is kept between
 * calls apart from the static type descriptions, so an edited file shows up on the next request.
 */
#include "control_api/presets.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "control_api/route_text.h"
#include "profiles/active_profile_record.h"
#include "profiles/profiles.h"
#include "profiles/text.h"

namespace hm::control_api {

namespace sj = hm::strict_json;
namespace fs = std::filesystem;

const sj::Type<StoredPreset>& stored_preset_type() {
  using P = StoredPreset;
  // Built once, on first use, and handed out by reference. label and command carry no fallback,
  // unlike kind and sendEnter.
  static const sj::Type<P> t = sj::record<P>("StoredPreset")
                                   .field_or("kind", &P::kind, std::string())
                                   .field("label", &P::label)
                                   .field("command", &P::command)
                                   .field_or("sendEnter", &P::send_enter, false);
  return t;
}

const sj::Type<std::vector<StoredPreset>>& stored_presets_type() {
  static const auto t = sj::array(stored_preset_type());
  return t;
}

const sj::Type<StoredConfig>& stored_config_type() {
  using C = StoredConfig;
  static const sj::Type<C> t =
      sj::record<C>("StoredConfig")
          .field_or("presets", &C::presets, std::vector<StoredPreset>{}, stored_presets_type())
          .field_or("sshPresets", &C::ssh_presets, std::vector<StoredPreset>{}, stored_presets_type());
  return t;
}

namespace {

enum class Presence { present, missing };

// Whether something is at `path`. Only "not there" counts as missing: a file that cannot
// be looked at is an error, so a passing fault never makes the API read another profile.
Presence presence(const fs::path& path) {
  // stat follows symbolic links, so a link whose target is gone counts as missing. ENOTDIR means a
  // parent in the path is not a directory.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return Presence::present;
  if (errno == ENOENT || errno == ENOTDIR) return Presence::missing;
  throw std::runtime_error(std::strerror(errno));
}

}  // namespace

std::variant<std::vector<ControlPresetSummary>, std::string> load_control_presets(const fs::path& base_dir) {
  try {
    std::string profile = "default";
    const fs::path active = base_dir / "active-profile.json";
    // The recorded name becomes a directory name below, so it is sanitized first.
    if (presence(active) == Presence::present)
      profile = hm::profiles::sanitize_profile_name(
          hm::profiles::parse_active_profile_record(hm::profiles::read_text_file(active)));

    fs::path config = base_dir / "profiles" / profile / "config.json";
    if (presence(config) == Presence::missing) {
      config = base_dir / "config.json";
      if (presence(config) == Presence::missing) return std::vector<ControlPresetSummary>{};
    }
    const std::string text = hm::profiles::read_text_file(config);
    // Blank text is not a JSON document, so it has to be answered before the strict reader sees
    // it.
    if (is_blank(text)) return std::vector<ControlPresetSummary>{};
    auto read = sj::read(stored_config_type(), text);
    if (!read) return read.error().text();
    StoredConfig stored = std::move(read).value();

    std::vector<ControlPresetSummary> out;
    out.reserve(stored.presets.size() + stored.ssh_presets.size());
    // The kind comes from the array an item stands in; a kind stored in the file is ignored.
    for (auto& p : stored.presets)
      out.push_back({"preset", std::move(p.label), std::move(p.command), p.send_enter});
    for (auto& p : stored.ssh_presets)
      out.push_back({"sshPreset", std::move(p.label), std::move(p.command), p.send_enter});
    return out;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

bool compare_presets_for_listing(const ControlPresetSummary& a, const ControlPresetSummary& b) {
  // "preset" sorts before "sshPreset" because 'p' is less than 's'. Labels "Build" and "build"
  // compare as equal, so their order is left to the sort.
  if (a.kind != b.kind) return a.kind < b.kind;
  return ascii_lower(a.label) < ascii_lower(b.label);
}

}  // namespace hm::control_api
