#pragma once
// Embedded files: each stored as one brotli stream in the program's read-only data,
// found by its exact key ("/index.html", "/assets/index-1a2b.js") and decompressed on
// every request. Tables are generated at build time by hm_asset_pack (see CMakeLists.txt).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hm::assets {

struct AssetEntry {
  const char* key;   // leading "/", case-sensitive
  uint64_t offset;   // into the table's blob
  uint64_t size;     // compressed size
};

class AssetTable {
 public:
  // `entries` sorted by key (byte order); entries with equal contents share one range.
  // `script_digests`: the inline scripts' digests of the table's HTML files.
  constexpr AssetTable(std::span<const AssetEntry> entries, const unsigned char* blob,
                       std::span<const char* const> script_digests = {})
      : entries_(entries), blob_(blob), script_digests_(script_digests) {}

  // The compressed bytes stored for `key`, or nothing.
  std::optional<std::span<const unsigned char>> compressed(std::string_view key) const;
  // The file's bytes for `key`, decompressed now; nothing when the key is absent.
  std::optional<std::string> lookup(std::string_view key) const;

  std::span<const AssetEntry> entries() const { return entries_; }

  // The SHA-256 digests of the inline scripts in the table's HTML files, each in the form a
  // content-security policy lists it ("'sha256-...'"), in key and document order, each once;
  // computed when the table was generated from the very bytes it stores.
  std::span<const char* const> inline_script_digests() const { return script_digests_; }

 private:
  std::span<const AssetEntry> entries_;
  const unsigned char* blob_;
  std::span<const char* const> script_digests_;
};

// Decompresses one brotli stream; nothing when it is not a valid stream.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> data);

// The key a page address asks for: scheme and host removed, query and fragment dropped,
// percent-escapes decoded, "/" (or nothing) meaning "/index.html", always a leading "/".
std::string asset_key_for_path(std::string_view path);

// The MIME type for a key, from its extension ("application/octet-stream" when unknown).
std::string_view mime_type_for(std::string_view key);

}  // namespace hm::assets
