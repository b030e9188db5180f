#pragma once
// The user's preferred language from the locale environment.

#include <functional>
#include <optional>
#include <string>

namespace hm::profiles {

using EnvLookup = std::function<const char*(const char*)>;

// The first non-empty of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG, with
// its codeset and modifier removed and "_" turned into "-" (pt_BR.UTF-8 gives "pt-BR").
// "C" and "POSIX", an empty result and text that is not UTF-8 give nullopt.
std::optional<std::string> system_locale(const EnvLookup& env);
std::optional<std::string> system_locale();  // from the process environment

}  // namespace hm::profiles
