/*
 * Reads minisign public keys and signatures and checks downloaded bytes against them. The two
 * parsers accept plain text or its base64 and fix the length of each binary field, which `verify`
 * relies on when it passes raw pointers to libsodium. `verify` works in a set order: key id, file
 * signature, signature over the trusted comment, and only then the version named in that comment.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace hm::updater {
namespace {

std::optional<std::string> from_base64(std::string_view text) {
  // Decoded base64 is shorter than its text, so the buffer is large enough; the extra bytes keep
  // it non-empty for empty text.
  std::vector<unsigned char> out(text.size() + 3);
  size_t length = 0;
  // White space is skipped. With a null end pointer, libsodium fails unless the whole text was
  // consumed, so trailing junk is an error.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \t\r\n", &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  return std::string(reinterpret_cast<const char*>(out.data()), length);
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// The views point into `text`, which must outlive them. A final newline adds no empty line.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto end = text.find('\n');
    auto line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// `sodium_init` may be called repeatedly: it returns 1 when already done, and only a negative
// value is a failure.
void ensure_sodium() {
  if (sodium_init() < 0) throw std::runtime_error("The update cannot be checked: the signature library did not start.");
}

}  // namespace

std::optional<PublicKey> parse_public_key(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  std::string file;
  // "RW" is how base64 text begins when the decoded bytes start with "Ed", so such text is already
  // a key line and not an encoded file.
  if (!starts_with(text, "untrusted comment:") && !starts_with(text, "RW")) {
    auto decoded = from_base64(text);
    if (!decoded) return std::nullopt;
    // `file` owns the decoded bytes, since `text` becomes a view into it and is used to the end of
    // the function.
    file = *decoded;
    text = file;
  }
  std::string_view key_line = text;
  // Takes the first line that is neither blank nor a comment; if there is none, the whole text is
  // tried as the key.
  for (auto line : lines(text)) {
    if (!starts_with(line, "untrusted comment:") && !trim(line).empty()) {
      key_line = trim(line);
      break;
    }
  }
  auto raw = from_base64(key_line);
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key.
  if (!raw || raw->size() != 42 || raw->compare(0, 2, "Ed") != 0) return std::nullopt;
  return PublicKey{raw->substr(2, 8), raw->substr(10, 32)};
}

Signature parse_signature(std::string_view text) {
  text = trim(text);
  std::string file;
  if (!starts_with(text, "untrusted comment:")) {
    auto decoded = from_base64(text);
    if (!decoded) throw std::runtime_error("The update's signature is not readable.");
    file = *decoded;
    text = file;
  }
  auto all = lines(text);
  std::vector<std::string_view> parts;
  // Drops blank lines but keeps the others untrimmed: spaces at the end of the trusted comment are
  // part of what was signed.
  for (auto line : all)
    if (!trim(line).empty()) parts.push_back(line);
  if (parts.size() < 4 || !starts_with(parts[0], "untrusted comment:") || !starts_with(parts[2], "trusted comment: "))
    throw std::runtime_error("The update's signature is not a minisign signature.");
  auto sig = from_base64(trim(parts[1]));
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature.
  if (!sig || sig->size() != 74) throw std::runtime_error("The update's signature is not a minisign signature.");
  Signature s;
  if (sig->compare(0, 2, "ED") == 0) {
    s.prehashed = true;
  } else if (sig->compare(0, 2, "Ed") != 0) {
    throw std::runtime_error("The update's signature uses an unknown algorithm.");
  }
  s.key_id = sig->substr(2, 8);
  s.signature = sig->substr(10, 64);
  s.trusted_comment = std::string(parts[2].substr(std::string_view("trusted comment: ").size()));
  auto global = from_base64(trim(parts[3]));
  if (!global || global->size() != 64) throw std::runtime_error("The trusted comment of the update's signature is not signed.");
  s.global_signature = *global;
  return s;
}

bool comment_names_version(std::string_view comment, std::string_view version) {
  // An empty version would be found at any position, so it is refused first.
  if (version.empty()) return false;
  // Version characters count as part of a word, so "0.8.8" is not found in "10.8.8", "0.8.80" or
  // "0.8.8-beta".
  auto word = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' || c == '+'; };
  // A rejected match moves the search on by one character, so a later mention can still count.
  for (size_t at = comment.find(version); at != std::string_view::npos; at = comment.find(version, at + 1)) {
    bool before = at == 0 || !word(comment[at - 1]);
    size_t end = at + version.size();
    bool after = end == comment.size() || !word(comment[end]);
    // "0.8.8." at the end of a sentence still names 0.8.8
    if (!after && comment[end] == '.' && (end + 1 == comment.size() || !word(comment[end + 1]))) after = true;
    if (before && after) return true;
  }
  return false;
}

void verify(const PublicKey& key, const Signature& signature, std::string_view data, std::optional<std::string_view> version) {
  ensure_sodium();
  if (signature.key_id != key.key_id) throw std::runtime_error("The update was signed with another key.");
  const auto* pk = reinterpret_cast<const unsigned char*>(key.key.data());
  const auto* sig = reinterpret_cast<const unsigned char*>(signature.signature.data());
  int result;
  if (signature.prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    // The maximum size is 64 bytes, the BLAKE2b-512 hash; in this form the signature covers the
    // hash and not the file itself.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr, 0);
    result = crypto_sign_verify_detached(sig, hash, sizeof hash, pk);
  } else {
    result = crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(data.data()), data.size(), pk);
  }
  if (result != 0) throw std::runtime_error("The update's signature does not match the downloaded file.");
  // The global signature covers the 64 signature bytes followed directly by the comment, which
  // ties the comment to this one file signature.
  std::string covered = signature.signature + signature.trusted_comment;
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.global_signature.data()),
                                  reinterpret_cast<const unsigned char*>(covered.data()), covered.size(), pk) != 0)
    throw std::runtime_error("The trusted comment of the update's signature was changed.");
  // Comes last, because the comment means something only once the signature over it has been
  // verified.
  if (version && !comment_names_version(signature.trusted_comment, *version))
    throw std::runtime_error("The update's signature is for another version than " + std::string(*version) + ".");
}

}  // namespace hm::updater
