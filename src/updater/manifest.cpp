/*
 * Compares dotted version texts and decides whether an update manifest offers something newer for
 * this platform. `offered_update` reads the manifest field by field, and a missing or mistyped
 * field means no offer rather than an error; only a manifest that is not an object throws. The
 * answer is rebuilt from the checked fields, so other manifest content does not reach the page.
 */
#include "updater/manifest.h"

#include <stdexcept>
#include <vector>

namespace hm::updater {
namespace {

// Splits at "." and reads the first digit run of each piece: "v1.10.2-rc1" gives 1, 10, 2. A piece
// without digits counts as 0, so an empty text gives a single 0.
std::vector<unsigned long long> parts(std::string_view text) {
  std::vector<unsigned long long> out;
  size_t start = 0;
  while (true) {
    size_t end = text.find('.', start);
    auto part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    unsigned long long value = 0;
    size_t i = 0;
    while (i < part.size() && (part[i] < '0' || part[i] > '9')) ++i;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) value = value * 10 + static_cast<unsigned>(part[i] - '0');
    out.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

std::string text_or_empty(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

nlohmann::json text_or_null(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? *it : nlohmann::json(nullptr);
}

}  // namespace

int compare_versions(std::string_view a, std::string_view b) {
  auto left = parts(a), right = parts(b);
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    // A missing part counts as 0, so "1.2" equals "1.2.0". Parts compare as numbers, which puts
    // "1.10" above "1.9".
    auto l = i < left.size() ? left[i] : 0, r = i < right.size() ? right[i] : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

nlohmann::json offered_update(const nlohmann::json& manifest, std::string_view current_version) {
  if (!manifest.is_object()) throw std::runtime_error("The update manifest is not a JSON object.");
  std::string version = text_or_empty(manifest, "version");
  // An equal version is not an offer either.
  if (version.empty() || compare_versions(version, current_version) <= 0) return nullptr;
  auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) return nullptr;
  auto entry = platforms->find(kPlatform);
  if (entry == platforms->end() || !entry->is_object()) return nullptr;
  std::string url = text_or_empty(*entry, "url"), signature = text_or_empty(*entry, "signature");
  if (url.rfind("https://", 0) != 0 || signature.empty()) return nullptr;
  // `entry` has the shape that the `download_and_install` command takes as its argument of that
  // name.
  nlohmann::json raw = {{"version", version},
                        {"date", text_or_null(manifest, "date")},
                        {"notes", text_or_null(manifest, "notes")},
                        {"entry", {{"url", url}, {"signature", signature}}}};
  return {{"currentVersion", std::string(current_version)},
          {"version", version},
          {"date", raw["date"]},
          {"body", raw["notes"]},
          {"rawJson", raw}};
}

}  // namespace hm::updater
