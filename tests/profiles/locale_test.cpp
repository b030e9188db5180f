/*
 * Checks how system_locale derives a language tag from environment variables, passed in through a
 * lookup function so that the real environment plays no part.
 */
#include "profiles/system_locale.h"

#include <gtest/gtest.h>

#include <map>

using hm::profiles::system_locale;

TEST(SystemLocale, FromEnvironment) {
  using Env = std::map<std::string, std::string>;
  // LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG. An empty value, or an empty first
  // entry as in ":fr", passes on to the next variable, but POSIX ends the search with no result.
  const std::pair<Env, std::optional<std::string>> cases[] = {
      {{{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
      {{{"LANG", "zh_TW.UTF-8"}}, "zh-TW"},
      {{{"LANG", "de_DE@euro"}}, "de-DE"},
      {{{"LANG", "sr_RS.UTF-8@latin"}}, "sr-RS"},
      {{{"LANG", "ja"}}, "ja"},
      {{{"LANGUAGE", "fr_CA:fr:en"}, {"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "fr-CA"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "es_ES.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "es-ES"},
      {{{"LANGUAGE", ":fr"}, {"LC_MESSAGES", "it_IT.UTF-8"}}, "it-IT"},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "ko_KR.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ko-KR"},
      {{{"LANG", "C.UTF-8"}}, std::nullopt},
      {{{"LANG", "C"}}, std::nullopt},
      {{{"LC_ALL", "POSIX"}, {"LANG", "pt_BR.UTF-8"}}, std::nullopt},
      {{{"LANG", ".UTF-8"}}, std::nullopt},
      {{{"LANG", "\xFF\xFE"}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& [env, want] : cases) {
    auto got = system_locale([&](const char* name) -> const char* {
      auto it = env.find(name);
      // Like getenv, gives null for an unset variable and "" for an empty one.
      return it == env.end() ? nullptr : it->second.c_str();
    });
    std::string shown;
    for (auto& [k, v] : env) shown += k + "=" + v + " ";
    EXPECT_EQ(got, want) << shown;
  }
}
