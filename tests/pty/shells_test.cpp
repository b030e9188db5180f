/*
 * Checks how the default shell is chosen, how a shell text becomes a path, and how the list of
 * available shells is built, cached and written as JSON. The tests steer the code through SHELL
 * and PATH, which ScopedEnv puts back afterwards. ShellDetection also logs each run of `which`, so
 * a test can tell a fresh detection from a cached answer. Several expectations rely on shells
 * installed at fixed paths, such as /bin/zsh and /usr/bin/fish.
 */
#include "pty/shells.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "pty_fixture.h"

namespace hm::pty {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

// Reads the user database, so changes to SHELL do not affect it; a missing entry gives an empty
// string.
std::string account_shell() {
  passwd* pw = getpwuid(getuid());
  return pw && pw->pw_shell ? pw->pw_shell : "";
}

void write_script(const std::filesystem::path& path, const std::string& body) {
  // The temporary stream closes at the end of this statement, so the script is fully written
  // before it can be run.
  std::ofstream(path) << body;
  chmod(path.c_str(), 0755);
}

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  // A file that does not exist yields no lines, so a log that was never written reads as no calls.
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool exists(const char* path) { return access(path, F_OK) == 0; }

TEST(DefaultShell, ShellVariableThenTheAccountsShell) {
  {
    ScopedEnv shell("SHELL", "/bin/zsh");
    EXPECT_EQ(default_shell(), "/bin/zsh");
  }
  {
    ScopedEnv shell("SHELL", "");
    EXPECT_EQ(default_shell(), "");  // set but empty: a blank shell text
  }
  {
    ScopedEnv shell("SHELL", "/bin/\xFF");
    EXPECT_EQ(default_shell(), account_shell());  // not valid text
  }
  {
    ScopedEnv shell("SHELL", std::nullopt);
    // Without this, two empty strings would compare equal below and prove nothing.
    ASSERT_FALSE(account_shell().empty());
    EXPECT_EQ(default_shell(), account_shell());
  }
}

TEST(ResolveShellCommand, PathsByStatusNamesByWhich) {
  TempDir dir;
  std::string folder = dir.path().string();
  EXPECT_EQ(resolve_shell_command("/bin/bash"), "/bin/bash");
  EXPECT_EQ(resolve_shell_command(folder), folder);  // any kind of file, a folder included
  EXPECT_EQ(resolve_shell_command("bash"), "/usr/bin/bash");
  EXPECT_EQ(resolve_shell_command("no-such-shell-hm"), std::nullopt);
  // The last part, zsh, is not looked up by itself when the full path is missing.
  EXPECT_EQ(resolve_shell_command("/no/such/zsh"), std::nullopt);
  EXPECT_EQ(resolve_shell_command(""), std::nullopt);
}

// A `which` first on PATH that logs each call, then does the real work.
class ShellDetection : public ::testing::Test {
 protected:
  ShellDetection()
      : log_(bin_.path() / "which.log"),
        path_("PATH", bin_.path().string() + ":" + (getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")) {
    // Appends its first argument to the log, so `which nu` adds the line "nu". The real program is
    // called by its full path, because the bare name would find this script again.
    write_script(bin_.path() / "which", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log_.string() +
                                            "'\nexec /usr/bin/which \"$@\"\n");
  }
  std::vector<std::string> which_calls() { return lines_of(log_); }

  TempDir bin_;
  std::filesystem::path log_;
  ScopedEnv path_;
};

TEST_F(ShellDetection, LoginShellFirstAndDuplicatesSkipped) {
  ScopedEnv shell("SHELL", "/bin/bash");
  ShellInfoCache cache;
  ShellInfo info = get_or_detect_shell_info(cache);
  EXPECT_EQ(info.default_shell, "/bin/bash");
  // bash is listed once, as the login shell: its later candidate has the same path and is skipped.
  std::vector<ShellOption> want = {{"Login Shell", "/bin/bash"}, {"zsh", "/bin/zsh"}, {"fish", "/usr/bin/fish"}};
  if (exists("/usr/local/bin/fish")) want.push_back({"fish", "/usr/local/bin/fish"});
  EXPECT_EQ(info.available_shells, want);
  EXPECT_FALSE(info.wsl_available);
  EXPECT_EQ(info.platform, "macos");

  // `which` ran only for the names and for the path that does not exist; once per run.
  std::vector<std::string> calls = {"pwsh", "nu"};
  // This path is tried before the two names, so its call comes first in the log.
  if (!exists("/usr/local/bin/fish")) calls.insert(calls.begin(), "/usr/local/bin/fish");
  EXPECT_EQ(which_calls(), calls);
  // A second request on the same cache gives the same list and adds no line to the log.
  EXPECT_EQ(get_or_detect_shell_info(cache).available_shells, want);
  EXPECT_EQ(which_calls(), calls);
}

// Duplicates are matched by the text of the path, not by the file it leads to. /usr/bin/bash and
// /bin/bash therefore both stay, even where one folder links to the other.
TEST_F(ShellDetection, SamePathUnderAnotherTextIsASeparateEntry) {
  ScopedEnv shell("SHELL", "/usr/bin/bash");
  ShellInfoCache cache;
  auto shells = get_or_detect_shell_info(cache).available_shells;
  ASSERT_GE(shells.size(), 3u);
  EXPECT_EQ(shells[0], (ShellOption{"Login Shell", "/usr/bin/bash"}));
  EXPECT_EQ(shells[1], (ShellOption{"zsh", "/bin/zsh"}));
  EXPECT_EQ(shells[2], (ShellOption{"bash", "/bin/bash"}));
}

TEST_F(ShellDetection, NoLoginShellWithoutShellAndNamesOnlyFromPath) {
  ScopedEnv shell("SHELL", std::nullopt);
  // A pwsh that exists, but not on PATH, is not offered.
  TempDir elsewhere;
  write_script(elsewhere.path() / "pwsh", "#!/bin/sh\n");
  ShellInfoCache cache;
  ShellInfo info = get_or_detect_shell_info(cache);
  // The account's shell still serves as the default, though it gets no "Login Shell" entry.
  EXPECT_EQ(info.default_shell, account_shell());
  for (const auto& s : info.available_shells) {
    EXPECT_NE(s.label, "Login Shell");
    EXPECT_NE(s.label, "PowerShell");
  }
  EXPECT_EQ(info.available_shells.at(0), (ShellOption{"zsh", "/bin/zsh"}));

  // On PATH it is found through `which`, its output trimmed.
  ScopedEnv path("PATH", bin_.path().string() + ":" + elsewhere.path().string() + ":/usr/bin:/bin");
  // A new cache is needed, since the first one already holds a list made without PowerShell.
  ShellInfoCache fresh;
  auto shells = get_or_detect_shell_info(fresh).available_shells;
  EXPECT_NE(std::find(shells.begin(), shells.end(), ShellOption{"PowerShell", (elsewhere.path() / "pwsh").string()}),
            shells.end());
}

// Either thread may get there first; the other must use its result, so "pwsh" is looked up once.
TEST_F(ShellDetection, ConcurrentCallersShareOneDetection) {
  ScopedEnv shell("SHELL", "/bin/bash");
  auto cache = std::make_shared<ShellInfoCache>();
  std::thread warm([cache] { warm_shell_info_cache(cache); });
  ShellInfo info = get_or_detect_shell_info(*cache);
  // Joined before the log is read, so the warming thread can add nothing more to it.
  warm.join();
  EXPECT_EQ(info.available_shells.at(0).command, "/bin/bash");
  auto calls = which_calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "pwsh"), 1);
}

// The keys of "Fish" and "fish" are equal, so the second is dropped even though both files were
// written. The kept entry retains its original spelling, and the path that does not exist adds
// nothing.
TEST(ShellCandidates, KeysFoldAsciiCaseOnly) {
  TempDir dir;
  write_script(dir.path() / "Fish", "#!/bin/sh\n");
  write_script(dir.path() / "fish", "#!/bin/sh\n");
  std::vector<ShellOption> list;
  std::unordered_set<std::string> seen;
  add_shell_candidate(list, seen, "first", (dir.path() / "Fish").string());
  add_shell_candidate(list, seen, "second", (dir.path() / "fish").string());
  add_shell_candidate(list, seen, "missing", (dir.path() / "nope").string());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], (ShellOption{"first", (dir.path() / "Fish").string()}));
}

TEST(ShellInfoJson, CompactWithKeysInOrder) {
  ShellInfo info;
  info.default_shell = "/bin/bash";
  info.available_shells = {{"Login Shell", "/bin/bash"}, {"zsh", "/bin/zsh"}};
  // Compared as exact text, so key order and the absence of spaces count. The last two values come
  // from the defaults of ShellInfo, as the test does not set them.
  EXPECT_EQ(info.to_compact_json(),
            R"({"defaultShell":"/bin/bash","availableShells":[{"label":"Login Shell","command":"/bin/bash"},)"
            R"({"label":"zsh","command":"/bin/zsh"}],"wslAvailable":false,"platform":"macos"})");
}

class ShellInfoCommand : public testing::PtyTest {};

TEST_F(ShellInfoCommand, AnswersTheCachedInformation) {
  // Set before the first request, because the cache keeps what that request detects.
  ScopedEnv shell("SHELL", "/bin/bash");
  auto answer = call("get_shell_info");
  ASSERT_TRUE(answer.ok) << answer.error;
  EXPECT_EQ(answer.value["defaultShell"], "/bin/bash");
  EXPECT_EQ(answer.value["availableShells"][0]["label"], "Login Shell");
  EXPECT_EQ(answer.value["wslAvailable"], false);
  EXPECT_EQ(answer.value["platform"], "macos");
  // Together with the checks above, this shows that the answer has no further keys.
  EXPECT_EQ(answer.value.size(), 4u);
}

}  // namespace
}  // namespace hm::pty
