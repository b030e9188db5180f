// The per-user folder at start-up, under a temporary HOME: created private, a world-writable
// one and the folders the program made in it made owner-only, one of another user refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "temp_home.h"
#include "user_dir/base_dir.h"

namespace {

namespace fs = std::filesystem;

class UserFolder : public TempHome {
 protected:
  // Every folder the program creates in the per-user folder, plus one of the user's own.
  void make_tree(mode_t folders, mode_t files) {
    for (const char* sub : {"profiles/default/sessions", "profiles/default/terminals", "profiles/default/themes",
                            "profiles/default/shaders", "profiles/work/themes", "logs", "control", "webview",
                            "webview-cache", "notes"})
      fs::create_directories(base / sub);
    for (const char* file : {"control-api.json", "harrowmintctl", "profiles/default/config.json"})
      std::ofstream(base / file) << "x";
    for (auto& e : fs::recursive_directory_iterator(home))
      ::chmod(e.path().c_str(), e.is_directory() ? folders : files);
    ::chmod(base.c_str(), folders);
  }
};

TEST_F(UserFolder, ANewFolderIsPrivate) {
  EXPECT_EQ(hm::ensure_base_dir(), base);
  EXPECT_EQ(mode_of(base), 0700);
}

TEST_F(UserFolder, AWorldWritableFolderAndWhatTheProgramMadeInItBecomeOwnerOnly) {
  make_tree(0777, 0666);
  ::chmod((base / "harrowmintctl").c_str(), 0755);
  EXPECT_EQ(hm::ensure_base_dir(), base);
  for (const char* folder : {"", "profiles", "profiles/default", "profiles/default/sessions",
                             "profiles/default/terminals", "profiles/default/themes", "profiles/default/shaders",
                             "profiles/work", "profiles/work/themes", "logs", "control", "webview", "webview-cache"})
    EXPECT_EQ(mode_of(base / folder), 0700) << folder;
  EXPECT_EQ(mode_of(base / "control-api.json"), 0600);
  // What the program does not own the mode of is left as it is.
  EXPECT_EQ(mode_of(base / "notes"), 0777);
  EXPECT_EQ(mode_of(base / "harrowmintctl"), 0755);
  EXPECT_EQ(mode_of(base / "profiles/default/config.json"), 0666);

  // Only bits of group and others go: a folder the user made read-only stays so; the
  // set-group-id bit goes too.
  ::chmod((base / "logs").c_str(), 0500);
  ::chmod((base / "control").c_str(), 02750);
  hm::make_user_folders_private(base);
  EXPECT_EQ(mode_of(base / "logs"), 0500);
  EXPECT_EQ(mode_of(base / "control"), 0700);
}

TEST_F(UserFolder, ALinkedFolderIsMadePrivateWhereItLeads) {
  fs::create_directories(home / "elsewhere/profiles");
  ::chmod((home / "elsewhere").c_str(), 0777);
  ::chmod((home / "elsewhere/profiles").c_str(), 0775);
  fs::create_directory_symlink(home / "elsewhere", base);
  hm::ensure_base_dir();
  EXPECT_EQ(mode_of(home / "elsewhere"), 0700);
  EXPECT_EQ(mode_of(home / "elsewhere/profiles"), 0700);
}

// Below the per-user folder a link is never followed to set a mode: what it points to, a
// file or folder anywhere on the system, keeps its mode (a link to /etc/passwd as root).
TEST_F(UserFolder, ALinkBelowTheFolderIsLeftAloneAndSoIsWhatItPointsTo) {
  make_tree(0700, 0600);
  const fs::path outside = home / "elsewhere";
  struct Link {
    const char* name;
    bool folder;
  } links[] = {{"control-api.json", false}, {"profiles/work", true}, {"profiles/default/themes", true},
               {"logs", true}, {"webview", true}};
  for (const Link& link : links) {
    const fs::path target = outside / link.name;
    fs::create_directories(target.parent_path());
    if (link.folder)
      fs::create_directories(target);
    else
      std::ofstream(target) << "someone else's";
    ::chmod(target.c_str(), link.folder ? 0777 : 0644);
    fs::remove_all(base / link.name);
    fs::create_symlink(target, base / link.name);
  }
  ::chmod(base.c_str(), 0777);
  ::chmod((base / "profiles/default").c_str(), 0777);

  EXPECT_EQ(hm::ensure_base_dir(), base);
  for (const Link& link : links) {
    EXPECT_EQ(mode_of(outside / link.name), link.folder ? 0777 : 0644) << link.name;
    EXPECT_TRUE(fs::is_symlink(base / link.name)) << link.name;
  }
  // What is no link is still made private.
  EXPECT_EQ(mode_of(base), 0700);
  EXPECT_EQ(mode_of(base / "profiles/default"), 0700);

  // A link at the profiles folder itself: nothing below it is reached either.
  const fs::path moved = home / "moved-profiles";
  fs::rename(base / "profiles", moved);
  ::chmod(moved.c_str(), 0777);
  ::chmod((moved / "default").c_str(), 0777);
  fs::create_directory_symlink(moved, base / "profiles");
  hm::make_user_folders_private(base);
  EXPECT_EQ(mode_of(moved), 0777);
  EXPECT_EQ(mode_of(moved / "default"), 0777);
}

// A FIFO or a device at a file's name is only looked at, never opened (opening a FIFO for
// reading would wait for a writer).
TEST_F(UserFolder, AFifoAtTheConnectionFileIsLeftAlone) {
  fs::create_directories(base);
  ASSERT_EQ(::mkfifo((base / "control-api.json").c_str(), 0666), 0);
  ::chmod((base / "control-api.json").c_str(), 0666);
  EXPECT_EQ(hm::ensure_base_dir(), base);
  EXPECT_EQ(mode_of(base / "control-api.json"), 0666);
}

// chown needs root: skipped otherwise.
TEST_F(UserFolder, AFolderOfAnotherUserIsRefusedAndLeftAsItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const uid_t other = 65534;
  make_tree(0777, 0666);
  for (const char* folder : {"", "profiles/work/themes", "webview"}) {
    SCOPED_TRACE(folder);
    const fs::path path = *folder ? base / folder : base;
    ASSERT_EQ(::chown(path.c_str(), other, other), 0);
    const std::string expected = path.string() + " belongs to another user (uid 65534), who could change what "
                                                 "Harrowmint keeps there; give it back to this user or remove it";
    try {
      hm::ensure_base_dir();
      ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_EQ(mode_of(path), 0777);
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
  }
  // A file of another user stops nothing: its writer replaces it.
  ASSERT_EQ(::chown((base / "control-api.json").c_str(), other, other), 0);
  EXPECT_NO_THROW(hm::ensure_base_dir());
  EXPECT_EQ(mode_of(base / "control-api.json"), 0666);
}

}  // namespace
