#include "profiles/profiles.h"

#include <sys/stat.h>

#include "profiles/documents.h"
#include "temp_home.h"

namespace fs = std::filesystem;
using namespace hm::profiles;

namespace {

using Profiles = TempHome;

TEST(SanitizeProfileName, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"my work!", "my_work_"},
      {"Work 2", "Work_2"},
      {"../etc", "___etc"},
      {"a.b", "a_b"},
      {"a-b_C9", "a-b_C9"},
      {"_a_", "_a_"},          // leading and trailing "_" stay when something is kept
      {"x\xE6\x97\xA5", "x_"},  // one "_" per character, not per byte
      {"\xFF" "a", "_a"},      // a stray byte counts as one character
      {"\xE6\x97\xA5\xE6\x9C\xAC", "default"},
      {"", "default"},
      {"___", "default"},
      {"!!!", "default"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(sanitize_profile_name(in), out) << in;
}

TEST_F(Profiles, FreshHomeGetsDefaultProfileWithPrivateModes) {
  const mode_t old = ::umask(0);  // the modes must not depend on a friendly umask
  EXPECT_EQ(read_active_profile(), "default");
  ::umask(old);

  EXPECT_EQ(read(base / "active-profile.json"), "{\n  \"name\": \"default\"\n}");
  EXPECT_EQ(mode_of(base / "active-profile.json"), 0600u);
  for (const fs::path& dir : {base, base / "profiles", profile("default")})
    EXPECT_EQ(mode_of(dir), 0700u) << dir;
  for (const char* sub : {"sessions", "terminals", "themes", "shaders"})
    EXPECT_EQ(mode_of(profile("default") / sub), 0700u) << sub;
}

TEST_F(Profiles, CreateAndSwitch) {
  EXPECT_EQ(create_profile("My Work"), "My_Work");
  for (const char* sub : {"sessions", "terminals", "themes", "shaders"})
    EXPECT_TRUE(fs::is_directory(profile("My_Work") / sub)) << sub;
  EXPECT_EQ(read_active_profile(), "default");  // creating does not switch

  put(profile("My_Work") / "config.json", "kept");
  EXPECT_EQ(create_profile("My Work"), "My_Work");  // existing profile left alone
  EXPECT_EQ(read(profile("My_Work") / "config.json"), "kept");

  EXPECT_EQ(write_active_profile("My Work"), "My_Work");
  EXPECT_EQ(read_active_profile(), "My_Work");
  EXPECT_EQ(read(active_config_path()), "kept");

  EXPECT_EQ(write_active_profile("!!!"), "default");
  EXPECT_EQ(read(base / "active-profile.json"), "{\n  \"name\": \"default\"\n}");
}

TEST_F(Profiles, StoredRecordForms) {
  const std::pair<std::string, std::string> cases[] = {
      {"[\"Work\"]", "Work"},
      {"{\"name\":\"x\",\"other\":[1,2]}", "x"},
      {" {\n\t\"name\" :  \"a b\" } \n", "a_b"},
  };
  for (const auto& [text, name] : cases) {
    put(base / "active-profile.json", text);
    EXPECT_EQ(read_active_profile(), name) << text;
    EXPECT_TRUE(fs::is_directory(profile(name) / "shaders"));
    EXPECT_EQ(read(base / "active-profile.json"), text);  // stored text is not rewritten
  }
}

TEST_F(Profiles, MalformedRecordIsReportedAndLeftAsItIs) {
  for (const std::string text : {"{}", "{\"name\": 1}", "{\"name\":\"a\"} x",
                                 "{\"name\":\"a\",\"name\":\"b\"}", "", "[\"a\",\"b\"]"}) {
    put(base / "active-profile.json", text);
    const std::string error = error_of([] { read_active_profile(); });
    EXPECT_NE(error, "<no error>") << text;
    // Every command that needs the active profile answers the same text.
    EXPECT_EQ(error_of([] { load_config(); }), error) << text;
    EXPECT_EQ(error_of([] { list_documents(DocumentKind::theme); }), error) << text;
    EXPECT_EQ(read(base / "active-profile.json"), text);
  }
  // Choosing a profile replaces the broken record.
  EXPECT_EQ(write_active_profile("ok"), "ok");
  EXPECT_EQ(read_active_profile(), "ok");
}

TEST_F(Profiles, MalformedRecordGivesTheReadersText) {
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "missing field `name` at line 1 column 2"},
      {"{\n  \"name\": 7\n}", "invalid type: integer `7`, expected a string at line 2 column 11"},
      {"{\"name\":\"a\",\"name\":\"b\"}", "duplicate field `name` at line 1 column 18"},
      {"{\"name\":\"a\"}\n}", "trailing characters at line 2 column 1"},
  };
  for (const auto& [text, error] : cases) {
    put(base / "active-profile.json", text);
    EXPECT_EQ(error_of([] { read_active_profile(); }), error) << text;
  }
}

TEST_F(Profiles, UnreachableRecordIsWrittenAfreshAsDefault) {
  // A record whose metadata cannot be read is replaced by "default"; here the write fails
  // too (the link loops), and its error is the answer.
  fs::create_directories(base);
  fs::create_symlink("loop-b", base / "active-profile.json");
  fs::create_symlink("active-profile.json", base / "loop-b");
  EXPECT_EQ(error_of([] { read_active_profile(); }), "Too many levels of symbolic links");
  // Behind a link into a folder that is not there, the write's own error is the answer.
  fs::remove(base / "active-profile.json");
  fs::create_symlink("gone/active-profile.json", base / "active-profile.json");
  EXPECT_EQ(error_of([] { read_active_profile(); }), "No such file or directory");
  // Behind a dangling link into a folder that is there, the record is written as "default".
  fs::create_directories(base / "gone");
  EXPECT_EQ(read_active_profile(), "default");
  EXPECT_EQ(read(base / "gone" / "active-profile.json"), "{\n  \"name\": \"default\"\n}");
}

TEST_F(Profiles, AMissingHomeIsCreatedAndAnImpossibleOneGivesTheSystemsText) {
  ::setenv("HOME", (home / "not-yet").c_str(), 1);
  EXPECT_EQ(read_active_profile(), "default");
  EXPECT_TRUE(fs::is_directory(home / "not-yet" / ".harrowmint" / "profiles" / "default" / "themes"));

  put(home / "file", "x");
  ::setenv("HOME", (home / "file" / "home").c_str(), 1);
  for (auto* op : {+[] { read_active_profile(); }, +[] { list_profiles(); }, +[] { create_profile("p"); },
                   +[] { write_active_profile("p"); }})
    EXPECT_EQ(error_of(op), "Not a directory");
}

TEST_F(Profiles, ListingOrderAndKinds) {
  EXPECT_EQ(list_profiles(), std::vector<std::string>{"default"});

  fs::create_directories(profile("b"));
  fs::create_directories(profile("a"));
  fs::create_directories(profile("Z"));
  fs::create_directories(profile("my dir"));  // made by hand: listed unchanged
  put(profile("c.json"), "not a profile");
  fs::create_directory_symlink(profile("a"), profile("link"));
  EXPECT_EQ(list_profiles(), (std::vector<std::string>{"Z", "a", "b", "default", "my dir"}));

  fs::create_directories(profile("bad\xFF"));
  EXPECT_EQ(list_profiles()[3], "bad\xEF\xBF\xBD");
}

TEST_F(Profiles, DefaultAsALinkIsStillListedFirst) {
  fs::create_directories(home / "elsewhere");
  fs::create_directories(profile("A"));
  fs::create_directory_symlink(home / "elsewhere", profile("default"));
  EXPECT_EQ(list_profiles(), (std::vector<std::string>{"default", "A"}));
}

TEST_F(Profiles, LegacyConfigIsCopiedOncePerProfile) {
  put(base / "config.json", "{\"legacy\":true}");
  ::chmod((base / "config.json").c_str(), 0640);

  const fs::path path = active_config_path();
  EXPECT_EQ(path, profile("default") / "config.json");
  EXPECT_EQ(read(path), "{\"legacy\":true}");
  EXPECT_EQ(mode_of(path), 0640u);  // the source's bits

  save_config("{\"mine\":1}");
  EXPECT_EQ(load_config(), "{\"mine\":1}");  // not copied a second time
  EXPECT_EQ(read(base / "config.json"), "{\"legacy\":true}");

  // A profile that has its own configuration keeps it; a new one starts from the legacy file.
  put(profile("own") / "config.json", "own");
  write_active_profile("own");
  EXPECT_EQ(load_config(), "own");
  write_active_profile("fresh");
  EXPECT_EQ(load_config(), "{\"legacy\":true}");
  EXPECT_EQ(read(base / "config.json"), "{\"legacy\":true}");
  EXPECT_EQ(mode_of(base / "config.json"), 0640u);
}

TEST_F(Profiles, LegacyConfigThatIsNotAFileFailsTheResolution) {
  fs::create_directories(base / "config.json");
  EXPECT_EQ(error_of([] { active_config_path(); }),
            "the source path is neither a regular file nor a symlink to a regular file");
  EXPECT_FALSE(fs::exists(profile("default") / "config.json"));
}

}  // namespace
