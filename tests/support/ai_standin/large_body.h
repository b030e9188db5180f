#pragma once
// Plans for reply bodies of a given size, written by the stand-in in 64 KiB pieces so a test
// never holds them in memory.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace hm::test {

// A plan whose body is `prefix`, then filler bytes, then `suffix`, `total` bytes in all.
inline nlohmann::json sized_body_plan(int status, const std::string& prefix, const std::string& suffix,
                                      std::size_t total, char filler = 'x') {
  constexpr std::size_t piece = 64 * 1024;
  const std::size_t fill = total - prefix.size() - suffix.size();
  nlohmann::json chunks = nlohmann::json::array();
  chunks.push_back({{"data", prefix}});
  if (fill / piece) chunks.push_back({{"data", std::string(piece, filler)}, {"repeat", fill / piece}});
  if (fill % piece) chunks.push_back({{"data", std::string(fill % piece, filler)}});
  chunks.push_back({{"data", suffix}});
  return {{"status", status}, {"chunks", chunks}};
}

// A one-shot chat reply of exactly `total` bytes.
inline nlohmann::json sized_chat_reply_plan(std::size_t total, int status = 200) {
  return sized_body_plan(status, R"({"choices":[{"message":{"content":")", R"("}}]})", total);
}

}  // namespace hm::test
