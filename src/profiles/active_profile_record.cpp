/*
 * Reads a profile name from its JSON record through a strict_json type description, and writes one
 * back as fixed text around an escaped name.
 */
#include "profiles/active_profile_record.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "strict_json/strict_json.h"

namespace hm::profiles {

namespace {

struct ActiveProfileMetadata {
  std::string name;
};

const strict_json::Type<ActiveProfileMetadata>& active_profile_metadata_type() {
  static const strict_json::Type<ActiveProfileMetadata> type =
      strict_json::record<ActiveProfileMetadata>("ActiveProfileMetadata")
          .field("name", &ActiveProfileMetadata::name);
  return type;
}

}  // namespace

std::string parse_active_profile_record(std::string_view text) {
  auto result = strict_json::read(active_profile_metadata_type(), text);
  if (!result) throw std::runtime_error(result.error().text());
  return std::move(result).value().name;
}

std::string format_active_profile_record(std::string_view name) {
  // dump() adds the quotes and escapes quotes, backslashes and control characters in the name; it
  // throws if the name is not valid UTF-8.
  return "{\n  \"name\": " + nlohmann::json(std::string(name)).dump() + "\n}";
}

}  // namespace hm::profiles
