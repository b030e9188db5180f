#include "profiles/active_profile_record.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#ifdef HM_HAVE_STRICT_JSON
#include "strict_json/strict_json.h"
#endif

namespace hm::profiles {

#ifdef HM_HAVE_STRICT_JSON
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
#else
// Stand-in while the strict reader is not part of the build: same accepted forms, plainer
// error texts, duplicate keys not detected.
std::string parse_active_profile_record(std::string_view text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(e.what());
  }
  if (doc.is_array() && doc.size() == 1 && doc[0].is_string()) return doc[0].get<std::string>();
  if (doc.is_object() && doc.contains("name") && doc["name"].is_string())
    return doc["name"].get<std::string>();
  throw std::runtime_error("missing field `name`");
}
#endif

std::string format_active_profile_record(std::string_view name) {
  return "{\n  \"name\": " + nlohmann::json(std::string(name)).dump() + "\n}";
}

}  // namespace hm::profiles
