/*
 * Checks the steps that give a download its place on disk: recognising blobs of the app's own
 * origin, reducing the suggested name to a single file name, choosing and creating the folder, and
 * reserving a free name in it. The tests that touch the disk work in a temporary folder of their
 * own.
 */
#include "host/downloads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace hm::host;

namespace {

// A fresh folder that is removed with its contents when the variable goes out of scope. mkdtemp
// writes the unique name into its argument, which is why the template is a local array and not a
// literal.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/hm-downloads-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

std::string read(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(Downloads, OnlyBlobsOfOurOriginAreOurs) {
  EXPECT_TRUE(is_own_blob("blob:harrowmint://localhost/7d1c-11"));
  EXPECT_FALSE(is_own_blob("blob:https://example.com/7d1c"));
  // The slash after the host has to be part of the match; a bare prefix test for "localhost" would
  // accept this address.
  EXPECT_FALSE(is_own_blob("blob:harrowmint://localhost.evil/x"));
  EXPECT_FALSE(is_own_blob("harrowmint://localhost/x.json"));
  EXPECT_FALSE(is_own_blob("https://example.com/x.json"));
}

TEST(Downloads, SuggestedNamesBecomeOneSafeFileName) {
  // Only the part after the last slash of either kind is kept, then leading dots and line breaks
  // go: "../../.bashrc" becomes "bashrc". If nothing is left, the name is "download".
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"x.json", "x.json"},
      {"../../.bashrc", "bashrc"},
      {"a/b\\c.txt", "c.txt"},
      {"..", "download"},
      {"", "download"},
      {"line\nbreak.json", "linebreak.json"},
      {"theme name.json", "theme name.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(safe_download_name(c.in), c.out) << c.in;
  EXPECT_LE(safe_download_name(std::string(400, 'a')).size(), 200u);
}

TEST(Downloads, FolderIsCreatedAndXdgWins) {
  TempDir home;
  std::string error;
  EXPECT_EQ(download_folder(nullptr, home.path, &error), home.path / "Downloads");
  EXPECT_TRUE(error.empty());
  EXPECT_TRUE(fs::is_directory(home.path / "Downloads"));
  fs::path xdg = home.path / "My Files" / "dl";
  EXPECT_EQ(download_folder(xdg.c_str(), home.path, &error), xdg);
  EXPECT_TRUE(fs::is_directory(xdg));
  // An empty setting counts as unset and leads back to the home folder's Downloads.
  EXPECT_EQ(download_folder("", home.path, &error), home.path / "Downloads");
  // A file where the folder should be: the error is reported.
  std::ofstream(home.path / "blocked") << "x";
  download_folder((home.path / "blocked" / "sub").c_str(), home.path, &error);
  EXPECT_FALSE(error.empty());
}

TEST(Downloads, ReservationsNeverOverwrite) {
  TempDir dir;
  // Occupies a number in the middle of the series, so the loop must step over it: x.json, (2),
  // then (4) and (5). Nothing is written between the calls, so each reservation has to create its
  // file at once for the next one to see it.
  std::ofstream(dir.path / "x (3).json") << "kept";
  std::string error;
  std::vector<std::string> names;
  for (int i = 0; i < 4; ++i) {
    auto path = reserve_download_file(dir.path, "x.json", &error);
    ASSERT_TRUE(path) << error;
    names.push_back(path->filename().string());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"x.json", "x (2).json", "x (4).json", "x (5).json"}));
  EXPECT_EQ(read(dir.path / "x (3).json"), "kept");
  auto plain = reserve_download_file(dir.path, "README", &error);
  ASSERT_TRUE(plain);
  auto again = reserve_download_file(dir.path, "README", &error);
  ASSERT_TRUE(again);
  // With no extension the number goes at the end of the name instead of before the dot.
  EXPECT_EQ(again->filename(), "README (2)");
  // A symbolic link with the name is not followed and not replaced.
  fs::create_symlink("/etc/hostname", dir.path / "link.json");
  auto beside = reserve_download_file(dir.path, "link.json", &error);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->filename(), "link (2).json");
  // Reserving does not create the folder, unlike download_folder, so a missing one is an error.
  EXPECT_FALSE(reserve_download_file(dir.path / "missing", "x.json", &error));
  EXPECT_FALSE(error.empty());
}
