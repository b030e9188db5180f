#pragma once
// Checking minisign signatures with libsodium: the public key's id must match the
// signature's, the file's signature must verify (prehashed "ED" with BLAKE2b-512, or the
// legacy "Ed" over the whole file), and the global signature must cover the trusted
// comment, so an edited comment fails as well.

#include <optional>
#include <string>
#include <string_view>

namespace hm::updater {

struct PublicKey {
  std::string key_id;  // 8 bytes
  std::string key;     // 32 bytes
};

struct Signature {
  bool prehashed = false;
  std::string key_id;           // 8 bytes
  std::string signature;        // 64 bytes
  std::string trusted_comment;  // the text after "trusted comment: "
  std::string global_signature; // 64 bytes
};

// A key as the setting holds it: the key line ("RW…"), the two-line key file, or the
// base64 of that file. Empty or unreadable: nullopt.
std::optional<PublicKey> parse_public_key(std::string_view text);

// A signature as the manifest holds it: the four-line .minisig text or its base64.
// Throws std::runtime_error with the reason, a sentence for the user.
Signature parse_signature(std::string_view text);

// True when `trusted_comment` names `version` as a whole word.
bool comment_names_version(std::string_view trusted_comment, std::string_view version);

// Checks `data` against `signature` and `key`; throws std::runtime_error with the reason (a
// sentence for the user).
// With `version` set, the trusted comment must name it.
void verify(const PublicKey& key, const Signature& signature, std::string_view data,
            std::optional<std::string_view> version = std::nullopt);

}  // namespace hm::updater
