/*
 * Tests the file writer and the copy function on real files, in a fresh folder for each test. A
 * save goes through a temporary file beside the target, named from a dot, the target's name,
 * ".hmtmp-" and a suffix, which then takes the target's place. Many tests therefore list the whole
 * folder afterwards, so that a leftover shows after success as well as failure. Failures arrive as
 * IoError, whose errnum and text are checked.
 */
#include "atomic_file/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <ctime>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace hm::atomic_file;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name into its argument, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/hm-atomic-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary that closes at the end of its statement, so the text is written
  // before the mode changes. The separate chmod gives the exact mode whatever the umask, and
  // allows a read-only file such as 0400.
  static void put(const fs::path& p, const std::string& text, mode_t mode) {
    std::ofstream(p, std::ios::binary) << text;
    ::chmod(p.c_str(), mode);
  }
  // lstat does not follow links, so a link would report its own bits. The mask drops the file type
  // and keeps the permission and special bits.
  static mode_t mode_of(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0);
    return st.st_mode & 07777;
  }
  // Every entry of the folder, so a leftover temporary file shows up.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before comparison.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(AtomicFileTest, NewFileGetsRequestedModeWhateverTheUmask) {
  // With a umask of 0 nothing is masked away, so the 0600 below must come from the writer itself.
  // The umask belongs to the whole process and is put back at once.
  mode_t old = ::umask(0);
  write_file(dir / "config.json", "{}");
  ::umask(old);
  EXPECT_EQ(read(dir / "config.json"), "{}");
  EXPECT_EQ(mode_of(dir / "config.json"), 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"config.json"});

  WriteOptions wide;
  wide.new_file_mode = 0644;
  write_file(dir / "other", "x", wide);
  EXPECT_EQ(mode_of(dir / "other"), 0644u);
}

TEST_F(AtomicFileTest, ReplacingKeepsTheExistingMode) {
  // Even 0400 can be replaced: renaming over a file needs write permission on its folder, not on
  // the file.
  for (mode_t mode : {0644u, 0640u, 0600u, 0400u}) {
    put(dir / "f.json", "old", mode);
    write_file(dir / "f.json", "new content");
    EXPECT_EQ(read(dir / "f.json"), "new content");
    EXPECT_EQ(mode_of(dir / "f.json"), mode) << std::oct << mode;
    fs::remove(dir / "f.json");
  }
}

TEST_F(AtomicFileTest, FollowReplacesTheFileBehindALinkChain) {
  fs::create_directory(dir / "real");
  put(dir / "real" / "target.json", "old", 0640);
  // The chain runs config.json, hop, real/target.json. The relative step must be resolved from the
  // folder that holds hop, not from the working directory.
  fs::create_symlink("real/target.json", dir / "hop");    // relative to its own folder
  fs::create_symlink(dir / "hop", dir / "config.json");  // absolute

  write_file(dir / "config.json", "new");

  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "config.json")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "hop")));
  EXPECT_EQ(read(dir / "real" / "target.json"), "new");
  EXPECT_EQ(mode_of(dir / "real" / "target.json"), 0640u);
  // The temporary file was made beside the real target and is gone.
  EXPECT_EQ(fs::directory_iterator(dir / "real")->path().filename(), "target.json");
}

TEST_F(AtomicFileTest, FollowCreatesTheTargetOfADanglingLink) {
  fs::create_symlink("elsewhere.json", dir / "config.json");
  write_file(dir / "config.json", "made");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "config.json")));
  EXPECT_EQ(read(dir / "elsewhere.json"), "made");
  // There is no earlier file whose mode could be kept, so the default for new files applies.
  EXPECT_EQ(mode_of(dir / "elsewhere.json"), 0600u);
}

TEST_F(AtomicFileTest, LinkLoopIsAnError) {
  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  try {
    write_file(dir / "a", "x");
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.errnum, ELOOP);
    EXPECT_STREQ(e.what(), std::strerror(ELOOP));
  }
}

TEST_F(AtomicFileTest, ReplaceLinkModeReplacesTheLinkAndLeavesItsTarget) {
  put(dir / "victim", "precious", 0644);
  fs::create_symlink(dir / "victim", dir / "control-api.json");
  WriteOptions opts;
  // With this setting the link itself is the thing replaced, so "victim" keeps its content and its
  // 0644 is not passed on to the new file.
  opts.links = Links::replace_link;
  write_file(dir / "control-api.json", "{\"port\":1}", opts);

  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(dir / "control-api.json")));
  EXPECT_EQ(read(dir / "control-api.json"), "{\"port\":1}");
  EXPECT_EQ(mode_of(dir / "control-api.json"), 0600u);  // a link's bits are not a file's
  EXPECT_EQ(read(dir / "victim"), "precious");
}

TEST_F(AtomicFileTest, FailedRenameLeavesNoTemporaryFile) {
  // A folder stands where the file should go. A rename cannot put a file over it, so the failure
  // comes after the temporary file was made, and the listing shows that it was removed again.
  fs::create_directory(dir / "config.json");
  try {
    write_file(dir / "config.json", "x");
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.errnum, EISDIR);
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"config.json"});
}

TEST_F(AtomicFileTest, MissingFolderIsTheSystemsError) {
  try {
    write_file(dir / "nope" / "config.json", "x");
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "No such file or directory");
  }
}

// A write that fails half-way (here the file-size limit; a full disk behaves alike) keeps
// the old content and removes the partial temporary file.
TEST_F(AtomicFileTest, WriteFailureHalfWayKeepsOldContent) {
  put(dir / "config.json", "old", 0600);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The limit is set in a child so that it does not bind the test process. The child leaves
  // through _exit, which skips the fixture's TearDown and so leaves the folder for the parent to
  // check. Exit code 0 means the expected EFBIG, 2 another error, and 1 that the write succeeded.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is 4096 bytes and the text has 100000, so the write fails part-way. SIGXFSZ is
    // ignored above because by default it would kill the child before the error could be returned.
    rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      write_file(dir / "config.json", std::string(100000, 'x'));
    } catch (const IoError& e) {
      ::_exit(e.errnum == EFBIG ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Rules out death by a signal, for which the exit code would mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read(dir / "config.json"), "old");
  EXPECT_EQ(entries(), std::vector<std::string>{"config.json"});
}

TEST_F(AtomicFileTest, StaleTemporariesOfKilledSavesAreRemoved) {
  // Sets the access and modification times back, so a file made just now looks as old as the test
  // needs.
  const auto age = [](const fs::path& p, time_t seconds_ago) {
    timespec times[2] = {{::time(nullptr) - seconds_ago, 0}, {::time(nullptr) - seconds_ago, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
  };
  put(dir / ".config.json.hmtmp-AbC123", "left by a kill an hour ago", 0600);
  age(dir / ".config.json.hmtmp-AbC123", 3600);
  put(dir / ".config.json.hmtmp-XyZ789", "a save running right now", 0600);
  put(dir / ".other.json.hmtmp-AbC123", "another file's", 0600);
  age(dir / ".other.json.hmtmp-AbC123", 3600);

  write_file(dir / "config.json", "x");
  // Only the hour-old temporary of config.json goes. The fresh one may belong to a save in
  // progress, and the other old one carries another target's name.
  EXPECT_EQ(entries(), (std::vector<std::string>{".config.json.hmtmp-XyZ789",
                                                  ".other.json.hmtmp-AbC123", "config.json"}));
}

// For files only this program writes (the connection file): every temporary file of the
// target that no live writer holds goes at once, whatever its age; a held one stays. A
// fixed mode replaces whatever mode the file had.
TEST_F(AtomicFileTest, UnheldTemporariesGoAtOnceAndAFixedModeWins) {
  put(dir / ".conn.json.hmtmp-AbC123", "token of a killed start", 0600);
  put(dir / ".conn.json.hmtmp-XyZ789", "a writer at work", 0600);
  // flock belongs to this open descriptor, so it conflicts with a lock tried through another open
  // of the same file, even within one process. That lets the test play a second writer.
  int held = ::open((dir / ".conn.json.hmtmp-XyZ789").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  put(dir / "conn.json", "old", 0644);

  WriteOptions options;
  options.links = Links::replace_link;
  // The old file has 0644, which would be kept if no fixed mode were given.
  options.mode = 0600;
  options.left_temporaries = LeftTemporaries::unheld;
  write_file(dir / "conn.json", "new", options);
  EXPECT_EQ(entries(), (std::vector<std::string>{".conn.json.hmtmp-XyZ789", "conn.json"}));
  EXPECT_EQ(mode_of(dir / "conn.json"), 0600u);
  EXPECT_EQ(read(dir / "conn.json"), "new");

  ::close(held);
  // Closing the descriptor released the lock, so the temporary that survived the first write is
  // now removed, though it is just as new.
  write_file(dir / "conn.json", "newer", options);
  EXPECT_EQ(entries(), std::vector<std::string>{"conn.json"});
  // The ordinary rule keeps a fresh one: another process may be saving right now.
  put(dir / ".conn.json.hmtmp-Fresh1", "a save of another process", 0600);
  write_file(dir / "conn.json", "newest");
  EXPECT_EQ(entries(), (std::vector<std::string>{".conn.json.hmtmp-Fresh1", "conn.json"}));
}

TEST_F(AtomicFileTest, NoReplaceModeLeavesAnExistingFile) {
  WriteOptions once;
  once.replace_existing = false;
  // The return value tells whether the file was written. An existing target gives false without an
  // exception, and the refused attempt leaves no temporary file.
  EXPECT_TRUE(write_file(dir / "config.json", "first", once));
  EXPECT_FALSE(write_file(dir / "config.json", "second", once));
  EXPECT_EQ(read(dir / "config.json"), "first");
  EXPECT_EQ(entries(), std::vector<std::string>{"config.json"});
}

TEST_F(AtomicFileTest, CopyTakesDataAndModeOfTheSource) {
  std::string big(300000, 'q');
  put(dir / "legacy.json", big, 0640);
  fs::create_symlink("legacy.json", dir / "via-link");
  fs::create_directory(dir / "p");

  // The source is opened through a link, and the copy takes the 0640 of the file behind it, not
  // the link's own bits.
  EXPECT_TRUE(clone_or_copy(dir / "via-link", dir / "p" / "config.json"));
  EXPECT_EQ(read(dir / "p" / "config.json"), big);
  EXPECT_EQ(mode_of(dir / "p" / "config.json"), 0640u);
  EXPECT_EQ(read(dir / "legacy.json"), big);

  // The source's bits win over those of a file being replaced.
  put(dir / "p" / "other.json", "x", 0600);
  ::chmod((dir / "legacy.json").c_str(), 0644);
  // This is the opposite of write_file, which keeps the mode of the file it replaces: here 0600
  // becomes the source's 0644.
  clone_or_copy(dir / "legacy.json", dir / "p" / "other.json");
  EXPECT_EQ(mode_of(dir / "p" / "other.json"), 0644u);
}

TEST_F(AtomicFileTest, CopyRefusesSourcesThatAreNotRegularFiles) {
  // Opening a FIFO for reading normally blocks until a writer appears, so a copy that opened it
  // that way would hang here instead of reporting the error.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink("folder", dir / "link-to-folder");
  for (const char* source : {"fifo", "folder", "link-to-folder"}) {
    try {
      clone_or_copy(dir / source, dir / "out.json");
      FAIL() << source;
    } catch (const IoError& e) {
      EXPECT_STREQ(e.what(),
                   "the source path is neither a regular file nor a symlink to a regular file");
    }
  }
  // The refused sources must not leave even an empty target.
  EXPECT_FALSE(fs::exists(dir / "out.json"));
  try {
    // A missing source gives the system's error, not the message about file types.
    clone_or_copy(dir / "missing", dir / "out.json");
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.errnum, ENOENT);
  }
}

}  // namespace
