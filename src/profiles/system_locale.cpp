/*
 * Turns the locale variables into a language tag, reading them through a lookup function that the
 * second overload binds to getenv.
 */
#include "profiles/system_locale.h"

#include <cstdlib>
#include <string_view>

#include "text/utf8.h"

namespace hm::profiles {

std::optional<std::string> system_locale(const EnvLookup& env) {
  std::string value;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* raw = env(name);
    if (!raw) continue;
    std::string_view text = raw;
    // LANGUAGE is a priority list: "pt_BR:pt:en".
    if (std::string_view(name) == "LANGUAGE") text = text.substr(0, text.find(':'));
    // The first non-empty variable decides, even when it is "C"; later ones are then not
    // consulted. LANGUAGE=":en" has an empty first entry and is passed over.
    if (!text.empty()) {
      value = std::string(text);
      break;
    }
  }
  // This runs before the comparison below, so "C.UTF-8" counts as "C".
  value = value.substr(0, value.find_first_of(".@"));
  if (value.empty() || value == "C" || value == "POSIX" || !hm::text::is_valid_utf8(value))
    return std::nullopt;
  for (char& c : value)
    if (c == '_') c = '-';
  return value;
}

std::optional<std::string> system_locale() {
  return system_locale([](const char* name) { return std::getenv(name); });
}

}  // namespace hm::profiles
