/*
 * Tests saving and loading of the active profile's config.json and of its theme and shader
 * documents, on real files. The functions take no path: they resolve the active profile on each
 * call, so write_active_profile in mid-test redirects what follows. Some tests call
 * read_active_profile first just for its side effect of creating the profile's folders, into which
 * they then place files by hand. Failures are compared by their exact text through error_of.
 */
#include "profiles/documents.h"

#include <sys/stat.h>

#include "profiles/profiles.h"
#include "temp_home.h"

namespace fs = std::filesystem;
using namespace hm::profiles;

namespace {

using Documents = TempHome;

// Sorted because directory_iterator gives entries in no set order.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Documents, FreshProfileLoadsEmptyThenSavesExactBytesPrivately) {
  EXPECT_EQ(load_config(), "");
  // load_config turns a missing file into "", while read_active_config keeps it apart as an empty
  // optional.
  EXPECT_FALSE(read_active_config().has_value());
  const std::string text = "{\n  \"theme\": \"\xE6\x97\xA5\"\n}";  // stored as given, no newline added
  save_config(text);
  EXPECT_EQ(read(profile("default") / "config.json"), text);
  EXPECT_EQ(load_config(), text);
  EXPECT_EQ(read_active_config(), text);
  EXPECT_EQ(mode_of(profile("default") / "config.json"), 0600u);
  EXPECT_EQ(names_in(profile("default")),
            (std::vector<std::string>{"config.json", "sessions", "shaders", "terminals", "themes"}));
}

TEST_F(Documents, SavingKeepsTheModeAndFollowsALinkedConfig) {
  save_config("one");
  ::chmod((profile("default") / "config.json").c_str(), 0644);
  // The mode changed by hand survives the save; the private 0600 applies only when the file is
  // first created.
  save_config("two");
  EXPECT_EQ(mode_of(profile("default") / "config.json"), 0644u);

  // A config.json kept elsewhere (dotfiles) and linked in stays linked.
  put(home / "dotfiles" / "hm.json", "old");
  fs::remove(profile("default") / "config.json");
  fs::create_symlink(home / "dotfiles" / "hm.json", profile("default") / "config.json");
  save_config("three");
  // The save has to write through to the link's target. Putting a new file in the link's place
  // would cut the profile off from the dotfiles copy.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(profile("default") / "config.json")));
  EXPECT_EQ(read(home / "dotfiles" / "hm.json"), "three");
}

// Only a missing file is "no configuration"; anything else is an error, so the UI never
// writes defaults over a configuration it merely could not read.
TEST_F(Documents, UnreadableConfigIsAnErrorNotEmpty) {
  read_active_profile();
  const fs::path config = profile("default") / "config.json";

  // \xC3 opens a two-byte UTF-8 sequence, but \x28 is no continuation byte, so the text is invalid
  // although the file can be read.
  put(config, "{\"x\":\"\xC3\x28\"}");
  EXPECT_EQ(error_of([] { load_config(); }), "stream did not contain valid UTF-8");
  fs::remove(config);

  fs::create_directory(config);
  EXPECT_EQ(error_of([] { load_config(); }), "Is a directory");
  fs::remove(config);

  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(::mkfifo(config.c_str(), 0600), 0);  // must answer, not block
  EXPECT_EQ(error_of([] { load_config(); }), "the path is not a regular file");
  fs::remove(config);

  // The link points to itself, so resolving it fails with a loop error, which must not pass for
  // "not found".
  fs::create_symlink("config.json", config);  // a loop is not a missing file
  EXPECT_EQ(error_of([] { load_config(); }), "Too many levels of symbolic links");
  fs::remove(config);

  fs::create_symlink("nowhere.json", config);  // a dangling link is: nothing is there
  EXPECT_EQ(load_config(), "");
}

TEST_F(Documents, KeepPreviousKeepsTheReplacedFileBeside) {
  EXPECT_EQ(save_config("first"), std::nullopt);
  ::chmod((profile("default") / "config.json").c_str(), 0640);
  const auto kept_first = save_config("second", /*keep_previous=*/true);
  ASSERT_TRUE(kept_first.has_value());
  EXPECT_EQ(read(*kept_first), "first");  // answered: where the replaced file now is
  EXPECT_EQ(kept_first->parent_path(), profile("default"));
  save_config("third", /*keep_previous=*/true);
  EXPECT_EQ(save_config("fourth"), std::nullopt);  // without it nothing more is kept

  std::vector<std::string> kept;
  for (auto& name : names_in(profile("default")))
    if (name.rfind("config.json.unreadable-", 0) == 0) kept.push_back(name);
  // Two saves close together each kept a file, so the second copy must not overwrite the first.
  // The directory gives no reliable order for them, hence the sorted texts.
  ASSERT_EQ(kept.size(), 2u);
  std::vector<std::string> texts = {read(profile("default") / kept[0]),
                                    read(profile("default") / kept[1])};
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"first", "second"}));
  for (auto& name : kept) {
    // What follows the prefix starts with a time in milliseconds, up to a "-" if there is one. The
    // lower bound rules out a time given in seconds, which would be about a thousand times
    // smaller.
    const std::string ms = name.substr(std::string("config.json.unreadable-").size());
    EXPECT_GT(std::stoull(ms.substr(0, ms.find('-'))), 1600000000000ull) << name;
  }
  EXPECT_EQ(load_config(), "fourth");
  // Moving the old file aside does not reset the mode: the new config.json still has the 0640 set
  // above.
  EXPECT_EQ(mode_of(profile("default") / "config.json"), 0640u);

  // Nothing to keep on a fresh profile.
  write_active_profile("other");
  EXPECT_EQ(save_config("new", true), std::nullopt);
  EXPECT_EQ(names_in(profile("other")),
            (std::vector<std::string>{"config.json", "sessions", "shaders", "terminals", "themes"}));
}

TEST_F(Documents, ThemesAreSavedUnderSanitisedNames) {
  const fs::path themes = profile("default") / "themes";
  EXPECT_EQ(save_document(DocumentKind::theme, "Neon Night!", "{\"a\":1}"), themes / "Neon_Night_.json");
  EXPECT_EQ(save_document(DocumentKind::theme, "Neon-Night", "{\"b\":2}"), themes / "Neon-Night.json");
  // "?" and "!" both become "_", so this name meets that of "Neon Night!" and replaces its file.
  // "-" is kept, so Neon-Night stays a separate document.
  EXPECT_EQ(save_document(DocumentKind::theme, "Neon_Night?", "{\"c\":3}"), themes / "Neon_Night_.json");
  EXPECT_EQ(save_document(DocumentKind::shader, "", "s"), profile("default") / "shaders" / "default.json");
  // Each dot and slash turns into "_", six in all, so the name cannot lead out of the shaders
  // folder.
  EXPECT_EQ(save_document(DocumentKind::shader, "../../x", "s"), profile("default") / "shaders" / "______x.json");
  EXPECT_EQ(read(themes / "Neon_Night_.json"), "{\"c\":3}");  // replaced
  EXPECT_EQ(names_in(themes), (std::vector<std::string>{"Neon-Night.json", "Neon_Night_.json"}));
  // The list holds contents, ordered by file name: "-" (0x2D) sorts before "_" (0x5F).
  EXPECT_EQ(list_documents(DocumentKind::theme), (std::vector<std::string>{"{\"b\":2}", "{\"c\":3}"}));

  // Documents follow the active profile.
  write_active_profile("Other");
  EXPECT_EQ(list_documents(DocumentKind::theme), std::vector<std::string>{});
  EXPECT_EQ(documents_dir(DocumentKind::theme), profile("Other") / "themes");
}

TEST_F(Documents, ListingKeepsOnlyJsonRegularFilesInByteOrder) {
  read_active_profile();
  const fs::path themes = profile("default") / "themes";
  put(themes / "b.json", "B");
  put(themes / "A.JSON", "A");
  put(themes / ".hidden.json", "H");
  put(themes / "notes.txt", "no");
  put(themes / "x.json.bak", "no");
  put(themes / ".json", "no");
  fs::create_directories(themes / "x.json");
  fs::create_symlink(themes / "b.json", themes / "link.json");
  // The extension matches in either case, and "." (0x2E) sorts before "A" (0x41) and "b" (0x62).
  // Left out are the bare ".json", which has no extension, the folder x.json and the symlink, even
  // though it leads to a listed file.
  EXPECT_EQ(list_documents(DocumentKind::theme), (std::vector<std::string>{"H", "A", "B"}));

  // One unreadable document fails the whole list.
  put(themes / "c.json", "\xFF");
  // The byte \xFF never occurs in UTF-8, and the documents that are fine are not returned without
  // it.
  EXPECT_EQ(error_of([] { list_documents(DocumentKind::theme); }), "stream did not contain valid UTF-8");
}

TEST_F(Documents, ListingCreatesAMissingFolder) {
  read_active_profile();
  // Works only while the folder is empty, as fs::remove does not delete a filled one.
  fs::remove(profile("default") / "shaders");
  EXPECT_EQ(list_documents(DocumentKind::shader), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_directory(profile("default") / "shaders"));
  EXPECT_EQ(mode_of(profile("default") / "shaders"), 0700u);
}

}  // namespace
