#include "assets/inline_scripts.h"

#include <sodium.h>

#include <cctype>
#include <stdexcept>

namespace hm::assets {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// True when `text` at `at` is `word` (lower-case) in any case, followed by white space,
// "/" or ">" (or the end).
bool tag_name_at(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower(text[at + i]) != word[i]) return false;
  size_t after = at + word.size();
  return after == text.size() || is_space(text[after]) || text[after] == '/' || text[after] == '>';
}

std::string normalise_line_breaks(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '\r') {
      out += '\n';
      if (i + 1 < html.size() && html[i + 1] == '\n') ++i;
    } else {
      out += html[i];
    }
  }
  return out;
}

// Reads the attributes of a start tag from `at` (just after its name) to its ">"; answers
// the position after it and whether a src attribute was among them.
size_t read_attributes(std::string_view text, size_t at, bool& has_src) {
  has_src = false;
  size_t i = at;
  while (i < text.size() && text[i] != '>') {
    if (is_space(text[i]) || text[i] == '/') {
      ++i;
      continue;
    }
    std::string name;
    while (i < text.size() && !is_space(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '=')
      name += lower(text[i++]);
    if (name == "src") has_src = true;
    while (i < text.size() && is_space(text[i])) ++i;
    if (i < text.size() && text[i] == '=') {
      ++i;
      while (i < text.size() && is_space(text[i])) ++i;
      if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
        size_t close = text.find(text[i], i + 1);
        i = close == std::string_view::npos ? text.size() : close + 1;
      } else {
        while (i < text.size() && !is_space(text[i]) && text[i] != '>') ++i;
      }
    }
  }
  return i < text.size() ? i + 1 : i;
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view source) {
  const std::string html = normalise_line_breaks(source);
  const std::string_view text(html);
  std::vector<std::string> scripts;
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    if (text.substr(i, 4) == "<!--") {
      size_t end = text.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    if (!tag_name_at(text, i + 1, "script")) {
      ++i;
      continue;
    }
    bool has_src = false;
    size_t body = read_attributes(text, i + 7, has_src);
    size_t end = body;
    while ((end = text.find("</", end)) != std::string_view::npos && !tag_name_at(text, end + 2, "script")) end += 2;
    if (end == std::string_view::npos) end = text.size();
    if (!has_src) scripts.emplace_back(text.substr(body, end - body));
    i = end;
  }
  return scripts;
}

std::string csp_sha256_source(std::string_view script) {
  if (sodium_init() < 0) throw std::runtime_error("the hash library could not start");
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(script.data()), script.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return std::string("'sha256-") + base64 + "'";
}

}  // namespace hm::assets
