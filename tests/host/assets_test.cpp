/*
 * Checks the table of embedded files, the search for inline scripts with their policy digests, and
 * the mapping from page address to key and MIME type. An address becomes a key through
 * asset_key_for_path; lookup then matches that key exactly and returns the file's text, while
 * compressed returns the stored form of the same entry. The tests share the table from
 * test_assets, so the files in it and the expectations here must change together.
 */
#include <gtest/gtest.h>

#include "assets/asset_table.h"
#include "assets/inline_scripts.h"

const hm::assets::AssetTable& test_assets();

namespace {

using hm::assets::asset_key_for_path;

TEST(AssetTable, ExactKeysOnly) {
  const auto& table = test_assets();
  EXPECT_EQ(table.lookup("/index.html"), "<!doctype html><title>t</title>");
  EXPECT_EQ(table.lookup("/Upper.txt"), "upper");
  // Near misses in case, spacing and slashes. Even "/" finds nothing, because turning it into
  // "/index.html" is the job of asset_key_for_path, not of lookup.
  for (const char* miss : {"/upper.txt", "/UPPER.TXT", "/Index.html", "/index.html ", "index.html", "/", "",
                           "/sub", "/sub/"}) {
    EXPECT_FALSE(table.lookup(miss).has_value()) << miss;
  }
}

TEST(AssetTable, IdenticalFilesShareOneStoredValue) {
  const auto& table = test_assets();
  for (auto [a, b] : {std::pair{"/current.svg", "/older.svg"}, std::pair{"/sub/.htaccess", "/alias/.htaccess"}}) {
    auto ca = table.compressed(a), cb = table.compressed(b);
    ASSERT_TRUE(ca && cb) << a;
    // Equal pointers prove that the bytes are stored once; equal contents alone would also hold
    // for two copies.
    EXPECT_EQ(ca->data(), cb->data()) << a;
    EXPECT_EQ(ca->size(), cb->size());
    EXPECT_EQ(table.lookup(a), table.lookup(b));
  }
  // Names are counted, not stored values: index.html, Upper.txt, the two .svg files, the two
  // .htaccess files, sub/scripts.html and sub/big.txt make 8.
  EXPECT_EQ(table.entries().size(), 8u);
}

TEST(InlineScripts, WhatABrowserRunsAsAnInlineScript) {
  using hm::assets::inline_scripts;
  using V = std::vector<std::string>;
  // A longer tag name such as "scripts" does not count, and a script with src has no inline text
  // to run.
  EXPECT_EQ(inline_scripts("<p>no scripts</p><scripts>x</scripts><script src=a.js></script>"), V{});
  EXPECT_EQ(inline_scripts("<Script Type=module>a</sCrIpT><script SRC='b.js'>ignored</script>"), V{"a"});
  // The text runs to the first end tag, whatever it holds, and line breaks become LF.
  EXPECT_EQ(inline_scripts("<script>if (a<b) x('<script>')\r\ny\rz</script\t><script>w</scripty></script/>"),
            (V{"if (a<b) x('<script>')\ny\nz", "w</scripty>"}));
  // A quoted ">" does not end the tag; a commented-out script is not one; an unclosed one runs to the end.
  EXPECT_EQ(inline_scripts("<script data-x=\"a>b\" defer>c</script><!-- <script>d</script> --><script>e"),
            (V{"c", "e"}));
}

TEST(InlineScripts, DigestsInThePolicyFormAndTheTableCarriesThoseOfItsHtml) {
  using hm::assets::csp_sha256_source;
  // SHA-256 of nothing, and of "abc" (FIPS 180-2), in base64.
  EXPECT_EQ(csp_sha256_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(csp_sha256_source("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  // sub/scripts.html: the module, "one()" twice (listed once) and an empty one; not the src
  // script, nor the one in a comment.
  std::vector<std::string> got;
  // The order matters: digests are expected in the order in which their scripts first appear, and
  // the empty script has one as well.
  for (const char* digest : test_assets().inline_script_digests()) got.emplace_back(digest);
  EXPECT_EQ(got, (std::vector<std::string>{csp_sha256_source("import \"/x.js\";\n"), csp_sha256_source("one()"),
                                           csp_sha256_source("")}));
}

TEST(AssetTable, LargeFileRoundTripsAndIsStoredCompressed) {
  auto big = test_assets().lookup("/sub/big.txt");
  ASSERT_TRUE(big);
  // 12288 repeats of a 16-byte pattern, 196608 bytes in all. The check below starts at a multiple
  // of 16 deep inside, so it must see one whole pattern; such repetition also explains the bound
  // of 1000 compressed bytes.
  EXPECT_EQ(big->size(), 16u * 12288);
  EXPECT_EQ(big->substr(16 * 5000, 16), "0123456789abcdef");
  EXPECT_LT(test_assets().compressed("/sub/big.txt")->size(), 1000u);
}

TEST(AssetTable, CorruptStreamIsNotAValue) {
  const unsigned char junk[] = {0xff, 0xff, 0xff, 0x00, 0x12};
  EXPECT_FALSE(hm::assets::brotli_decompress(junk).has_value());
  auto good = *test_assets().compressed("/index.html");
  // One byte short: a stream that stops before its end must give no value, not the part decoded so
  // far.
  EXPECT_FALSE(hm::assets::brotli_decompress(good.first(good.size() - 1)).has_value());
}

TEST(AssetKey, PageAddressesToKeys) {
  // Scheme and host are dropped, then the query and fragment; an empty path becomes the index page
  // and a missing leading slash is added. "%20" is decoded to a space, while the invalid "%zz"
  // stays as written. Case is kept, since lookup is exact.
  const std::pair<const char*, const char*> cases[] = {
      {"harrowmint://localhost/", "/index.html"},
      {"harrowmint://localhost", "/index.html"},
      {"harrowmint://localhost/index.html?settingsTab=fonts", "/index.html"},
      {"harrowmint://localhost/?x=1#y", "/index.html"},
      {"harrowmint://localhost/index.html#frag", "/index.html"},
      {"harrowmint://localhost/assets/a%20b.js", "/assets/a b.js"},
      {"harrowmint://localhost/assets/bad%zz", "/assets/bad%zz"},
      {"/dsp/onstart.json", "/dsp/onstart.json"},
      {"index.html", "/index.html"},
      {"/Index.HTML", "/Index.HTML"},
  };
  for (auto [path, key] : cases) EXPECT_EQ(asset_key_for_path(path), key) << path;
}

TEST(AssetKey, MimeTypes) {
  using hm::assets::mime_type_for;
  EXPECT_EQ(mime_type_for("/assets/index-1.js"), "text/javascript; charset=utf-8");
  // The extension is matched without regard to case, unlike the keys.
  EXPECT_EQ(mime_type_for("/assets/index-1.CSS"), "text/css; charset=utf-8");
  EXPECT_EQ(mime_type_for("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(mime_type_for("/assets/f.woff2"), "font/woff2");
  EXPECT_EQ(mime_type_for("/assets/f.otf"), "font/otf");
  // ".htaccess" has no extension that is known, so the generic binary type is the fallback.
  EXPECT_EQ(mime_type_for("/dsp/.htaccess"), "application/octet-stream");
  EXPECT_EQ(mime_type_for("/a.wasm"), "application/wasm");
}

}  // namespace
