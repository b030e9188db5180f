#pragma once
// The inline scripts of an HTML document and their digests in the form a content-security
// policy lists them. Used at build time by hm_asset_pack (and by its tests).

#include <string>
#include <string_view>
#include <vector>

namespace hm::assets {

// The text of every <script> element without a src attribute, in document order, as a
// browser hands it to the policy check: line breaks normalised to LF first (CR LF and a
// lone CR), no entity decoding (script text is raw). Tag and attribute names in any case;
// comments are skipped; the text ends at the first "</script" followed by white space,
// "/" or ">".
std::vector<std::string> inline_scripts(std::string_view html);

// "'sha256-<base64 of the SHA-256 of the text's bytes>'": 53 characters.
std::string csp_sha256_source(std::string_view script);

}  // namespace hm::assets
