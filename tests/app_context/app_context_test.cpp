// The icons rendered at build time and the product icon in the embedded UI.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app_context/app_context.h"
#include "assets/ui_assets.h"

namespace {

// Width and height from a PNG's header; {0, 0} when the bytes are not a PNG.
std::pair<uint32_t, uint32_t> png_size(std::span<const unsigned char> b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length, its type IHDR at
  // 12, the width at 16 and the height at 20. The size check has to come first, because the other
  // reads use fixed offsets up to byte 23.
  if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin()) || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR"))
    return {0, 0};
  // Joins four bytes, highest first: 00 00 01 00 gives 256. The casts come before the shifts so
  // that a byte of 0x80 or more does not overflow a signed int.
  auto be = [&](size_t i) { return uint32_t(b[i]) << 24 | uint32_t(b[i + 1]) << 16 | uint32_t(b[i + 2]) << 8 | b[i + 3]; };
  return {be(16), be(20)};
}

// A file that cannot be opened reads as an empty string, which `png_size` answers with {0, 0}, so
// a missing icon shows up below as a wrong size.
std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Icons, TheWindowIconIsA32PixelPng) {
  EXPECT_EQ(png_size(hm::app_context::window_icon_png()), std::make_pair(32u, 32u));
}

TEST(Icons, BundleIconsArePresentInTheBuildAtTheirSizes) {
  // The names checked below already start with the icon folder's own name, so they are joined to
  // its parent.
  std::filesystem::path root = std::filesystem::path(hm::app_context::icon_folder()).parent_path();
  const std::pair<const char*, uint32_t> sizes[] = {
      {"icons/32x32.png", 32}, {"icons/128x128.png", 128}, {"icons/128x128@2x.png", 256}, {"icons/512x512.png", 512}};
  for (auto [name, size] : sizes) {
    std::string bytes = read(root / name);
    auto got = png_size({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
    EXPECT_EQ(got, std::make_pair(size, size)) << name;
  }
  for (const auto& name : hm::app_context::bundle_icons()) EXPECT_TRUE(std::filesystem::exists(root / name)) << name;
}

TEST(Icons, TheProductIconIsServedUnderBothNamesFromOneStoredValue) {
  const auto& table = ui_assets();
  auto current = table.compressed("/harrowmint.svg");
  auto older = table.compressed("/quentor.svg");
  ASSERT_TRUE(current && older);
  // Compares addresses, not contents: two equal copies of the icon would fail here.
  EXPECT_EQ(current->data(), older->data());
  EXPECT_EQ(current->size(), older->size());
  EXPECT_FALSE(table.lookup("/Harrowmint.svg"));
  std::string svg = *table.lookup("/harrowmint.svg");
  for (const char* part : {"viewBox=\"0 0 100 100\"", "#1e1e1e", "x=\"10\" y=\"20\" width=\"80\" height=\"60\" rx=\"4\"",
                           "#252525", "#444", "x=\"12\" y=\"22\" width=\"76\" height=\"2\"", "#3b82f6", "monospace"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  EXPECT_NE(table.lookup("/index.html")->find("href=\"/harrowmint.svg\""), std::string::npos);
}

TEST(Assets, TheSiteFoldersShareOneStoredHtaccess) {
  const auto& table = ui_assets();
  auto dsp = table.compressed("/dsp/.htaccess");
  auto featf = table.compressed("/featf/.htaccess");
  ASSERT_TRUE(dsp && featf);
  EXPECT_EQ(dsp->data(), featf->data());
  EXPECT_EQ(*table.lookup("/dsp/.htaccess"), *table.lookup("/featf/.htaccess"));
  EXPECT_FALSE(table.lookup("/dsp/.HTACCESS"));
}

TEST(BuildSettings, DevelopmentServerAndUpdateManifestAddress) {
  EXPECT_EQ(hm::app_context::build_settings().dev_url, "http://127.0.0.1:1422");
  EXPECT_EQ(hm::app_context::build_settings().frontend_dist, "../dist");
  std::string endpoint = hm::app_context::update_build_settings().endpoint;
  // `rfind` with position 0 can match only at the start, so a result of 0 means the address begins
  // with https.
  EXPECT_EQ(endpoint.rfind("https://", 0), 0u) << endpoint;
  const std::string path = "/featf/latest.json";
  // Stops the test before the subtraction below could wrap around on a short address.
  ASSERT_GT(endpoint.size(), path.size());
  EXPECT_EQ(endpoint.substr(endpoint.size() - path.size()), path);
}

}  // namespace
