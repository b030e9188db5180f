/*
 * Drives the helper installers against a temporary home and checks the texts, modes and errors
 * that result. HelperInstall sets a known umask so that modes are predictable. The tests then call
 * the installers directly, through the at-start wrappers that turn a failure into a warning line,
 * or through the command table with TextAnswer catching the reply. Several expectations rest on
 * the order in which install_cli_helper writes: script first, then launcher, then help file.
 */
#include "helpers_install/install.h"

#include <sys/stat.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "helpers_install/helper_texts.h"
#include "host/command.h"
#include "temp_home.h"

namespace fs = std::filesystem;
using hm::helpers_install::build_cli_help_text;
using hm::helpers_install::install_cli_helper;
using hm::helpers_install::install_cli_helper_at_start;
using hm::helpers_install::kControlCliLauncher;

namespace {

// Splits on '\n' and keeps the piece after the last one, so "a\n" gives {"a", ""} and an empty
// text gives one empty line. A final newline in the help text would therefore show up as an extra
// line in the count.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  for (;;) {
    auto end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

class HelperInstall : public TempHome {
 protected:
  // The umask belongs to the whole process, so it is saved here and put back in TearDown;
  // otherwise it would leak into later tests of the same binary. The two steps are undone in
  // reverse order.
  void SetUp() override {
    TempHome::SetUp();
    saved_umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(saved_umask_);
    TempHome::TearDown();
  }
  mode_t saved_umask_ = 022;
};

TEST_F(HelperInstall, WritesTheEmbeddedTextsWithTheirModes) {
  ::umask(027);
  // Under umask 027 a file created with 0666 ends up as 0640, which is what the script and help
  // file show. The launcher must still be 0755, where the mask alone would leave 0750, so its mode
  // has to be set past the umask.
  const auto paths = install_cli_helper(base);
  EXPECT_EQ(paths.command_path, (base / "harrowmintctl").string());
  EXPECT_EQ(paths.script_path, (base / "harrowmintctl.mjs").string());
  EXPECT_EQ(paths.instructions_path, (base / "harrowmintctl-help.txt").string());
  // Compared as text, so the order of the three keys is fixed too, not just their values.
  EXPECT_EQ(paths.to_json_text(), "{\"commandPath\":\"" + paths.command_path + "\",\"scriptPath\":\"" +
                                      paths.script_path + "\",\"instructionsPath\":\"" + paths.instructions_path + "\"}");

  EXPECT_EQ(read(base / "harrowmintctl"), kControlCliLauncher);
  // The comparison above uses the embedded text on both sides of the install; the fixed length is
  // what notices a change to that text itself.
  EXPECT_EQ(kControlCliLauncher.size(), 121u);
  EXPECT_EQ(mode_of(base / "harrowmintctl"), 0755u);
  const std::string script = read(base / "harrowmintctl.mjs");
  EXPECT_EQ(script, hm::helpers_install::control_cli_script());
  // rfind with position 0 can match only at the very start, which makes it a "starts with" test.
  EXPECT_EQ(script.rfind("import ", 0), 0u) << "the script starts with its import lines";
  EXPECT_EQ(mode_of(base / "harrowmintctl.mjs"), 0640u);
  EXPECT_EQ(read(base / "harrowmintctl-help.txt"), build_cli_help_text(base));
  EXPECT_EQ(mode_of(base / "harrowmintctl-help.txt"), 0640u);
}

TEST_F(HelperInstall, InstructionsNameTheAbsolutePathsQuoted) {
  const fs::path spaced = home / "my home" / ".harrowmint";
  const std::string text = build_cli_help_text(spaced);
  const auto lines = lines_of(text);
  // An assertion, not an expectation, because the checks below index up to lines[25] and would
  // read past the end of a shorter list.
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_NE(text.back(), '\n');
  const std::string quoted = "\"" + (spaced / "harrowmintctl").string() + "\"";
  EXPECT_EQ(lines[0], "Harrowmint local control CLI");
  EXPECT_EQ(lines[5], quoted + " -h");
  EXPECT_EQ(lines[10], "3. The helper reads ~/.harrowmint/control-api.json automatically on every request.");
  EXPECT_EQ(lines[14], quoted + " tabs");
  EXPECT_EQ(lines[16], quoted + " send --tab active --text \"docker ps\" --enter");
  EXPECT_EQ(lines[18], quoted + " run --tab active --text \"git status\"");
  EXPECT_EQ(lines[21], "- CLI command: " + (spaced / "harrowmintctl").string());
  EXPECT_EQ(lines[22], "- CLI script: " + (spaced / "harrowmintctl.mjs").string());
  EXPECT_EQ(lines[23], "- Help file: " + (spaced / "harrowmintctl-help.txt").string());
  EXPECT_EQ(lines[24], "- Connection file: " + (spaced / "control-api.json").string());
  EXPECT_EQ(lines[25], "- Optional MCP helper: " + (spaced / "control" / "harrowmint-mcp.mjs").string());
  for (int blank : {1, 3, 6, 12, 19}) EXPECT_EQ(lines[blank], "") << blank;

  // Bytes that are not UTF-8 show as U+FFFD; the file itself still goes to the real path.
  const fs::path odd = home / std::string("caf\xe9") / ".harrowmint";
  // The lone byte E9 starts a UTF-8 sequence that the following '/' does not continue, so it is
  // shown as one U+FFFD, the three bytes EF BF BD.
  EXPECT_EQ(lines_of(build_cli_help_text(odd))[21], "- CLI command: " + home.string() + "/caf\xEF\xBF\xBD/.harrowmint/harrowmintctl");
  EXPECT_EQ(install_cli_helper(odd).command_path, home.string() + "/caf\xEF\xBF\xBD/.harrowmint/harrowmintctl");
  EXPECT_TRUE(fs::exists(odd / "harrowmintctl"));
}

TEST_F(HelperInstall, ReplacesEditsAndKeepsTheScriptsOwnMode) {
  install_cli_helper(base);
  put(base / "harrowmintctl", "echo edited\n");
  put(base / "harrowmintctl.mjs", "// edited");
  put(base / "harrowmintctl-help.txt", "edited");
  // Both modes differ from what a fresh install gives under umask 022 (0755 and 0644), so the
  // checks can tell a mode that is set again on every install (launcher, back to 0755) from one
  // that is carried over (script, still 0600).
  fs::permissions(base / "harrowmintctl", static_cast<fs::perms>(0700), fs::perm_options::replace);
  fs::permissions(base / "harrowmintctl.mjs", static_cast<fs::perms>(0600), fs::perm_options::replace);
  install_cli_helper(base);
  EXPECT_EQ(read(base / "harrowmintctl"), kControlCliLauncher);
  EXPECT_EQ(mode_of(base / "harrowmintctl"), 0755u);
  EXPECT_EQ(read(base / "harrowmintctl.mjs"), hm::helpers_install::control_cli_script());
  EXPECT_EQ(mode_of(base / "harrowmintctl.mjs"), 0600u);
  EXPECT_EQ(read(base / "harrowmintctl-help.txt"), build_cli_help_text(base));
}

// A link at the launcher's name is replaced: the file it pointed to keeps its text and mode.
TEST_F(HelperInstall, ALinkAtTheLauncherIsReplacedAndWhatItPointsToLeftAlone) {
  const fs::path elsewhere = home / "elsewhere.txt";
  put(elsewhere, "someone else's\n");
  ::chmod(elsewhere.c_str(), 0644);
  fs::create_directories(base);
  fs::create_symlink(elsewhere, base / "harrowmintctl");
  install_cli_helper(base);
  // is_symlink examines the entry itself without following it, so this shows the name now holds a
  // file of its own. The reads of `elsewhere` show that neither the text nor the mode change went
  // through the link.
  EXPECT_FALSE(fs::is_symlink(base / "harrowmintctl"));
  EXPECT_EQ(read(base / "harrowmintctl"), kControlCliLauncher);
  EXPECT_EQ(mode_of(base / "harrowmintctl"), 0755u);
  EXPECT_EQ(read(elsewhere), "someone else's\n");
  EXPECT_EQ(mode_of(elsewhere), 0644u);
}

// A reader loops over the script while it is reinstalled 40 times, and each read must give the
// full text. That holds if a complete new file takes over the name in one step; truncating and
// rewriting in place would let a read return an empty or partial text.
TEST_F(HelperInstall, AReaderNeverSeesHalfAFile) {
  // Installed once before the reader starts, so that a script is there for its first read.
  install_cli_helper(base);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0}, reads{0};
  const std::string expected(hm::helpers_install::control_cli_script());
  std::thread reader([&] {
    while (!done) {
      const std::string seen = read(base / "harrowmintctl.mjs");
      if (seen != expected) ++torn;
      ++reads;
    }
  });
  for (int i = 0; i < 40; ++i) install_cli_helper(base);
  done = true;
  reader.join();
  // Without at least one read, a count of zero torn reads would prove nothing.
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(torn.load(), 0);
}

TEST_F(HelperInstall, FailuresCarryTheSystemErrorAndStopAtThatStep) {
  fs::create_directories(base / "harrowmintctl");  // the launcher's path is a folder
  // Stays empty if nothing is thrown, which then fails the comparison with the expected message.
  std::string error;
  try {
    install_cli_helper(base);
  } catch (const hm::helpers_install::InstallError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "Is a directory (os error 21)");
  EXPECT_EQ(read(base / "harrowmintctl.mjs"), hm::helpers_install::control_cli_script()) << "written before";
  EXPECT_FALSE(fs::exists(base / "harrowmintctl-help.txt")) << "not reached";

  std::ostringstream err;
  // The folder is still in the way, so this run fails at the same step. The wrapper must not
  // throw: it writes one line that adds the helper's path to the bare system error.
  install_cli_helper_at_start(base, err);
  EXPECT_EQ(err.str(), "[harrowmint:warn:automation] Failed to install ~/.harrowmint/harrowmintctl helper | "
                       "Is a directory (os error 21)\n");

  // The per-user folder's place taken by a file.
  const fs::path blocked = home / "blocked";
  // A regular file used as a parent folder gives ENOTDIR, number 20 on Linux, so not even the
  // per-user folder can be made.
  put(blocked, "x");
  std::ostringstream err2;
  install_cli_helper_at_start(blocked / ".harrowmint", err2);
  EXPECT_EQ(err2.str(), "[harrowmint:warn:automation] Failed to install ~/.harrowmint/harrowmintctl helper | "
                        "Not a directory (os error 20)\n");
}

TEST_F(HelperInstall, TheMcpServerScript) {
  ::umask(027);
  EXPECT_EQ(hm::helpers_install::install_mcp_helper(base), (base / "control" / "harrowmint-mcp.mjs").string());
  const std::string script = read(base / "control" / "harrowmint-mcp.mjs");
  EXPECT_EQ(script, hm::helpers_install::control_mcp_script());
  // The script has a shebang line although it is installed without execute permission; 0640 is
  // simply 0666 cut by umask 027.
  EXPECT_EQ(script.rfind("#!/usr/bin/env node\n", 0), 0u);
  EXPECT_EQ(mode_of(base / "control" / "harrowmint-mcp.mjs"), 0640u) << "not made executable";
  put(base / "control" / "harrowmint-mcp.mjs", "edited");
  hm::helpers_install::install_mcp_helper(base);
  EXPECT_EQ(read(base / "control" / "harrowmint-mcp.mjs"), hm::helpers_install::control_mcp_script());
}

TEST_F(HelperInstall, AControlFileInTheWayFailsOnlyTheMcpServer) {
  // Only paths below `control` are blocked, and the CLI files sit beside it. Both wrappers write
  // to the same stream, so finding exactly one warning also proves that the CLI install was
  // silent.
  put(base / "control", "not a folder");
  std::ostringstream err;
  install_cli_helper_at_start(base, err);
  hm::helpers_install::install_mcp_helper_at_start(base, err);
  EXPECT_EQ(err.str(), "[harrowmint:warn:automation] Failed to install ~/.harrowmint/control/harrowmint-mcp.mjs helper | "
                       "Not a directory (os error 20)\n");
  EXPECT_EQ(read(base / "harrowmintctl"), kControlCliLauncher);
  EXPECT_EQ(read(base / "control"), "not a folder");
}

// Stores the outcome of a command. Both resolve forms end up in `text`, so a test need not know
// whether the command answers with a JSON value or with ready-made JSON text.
struct TextAnswer : hm::host::Reply {
  std::optional<std::string> text, error;
  void resolve(nlohmann::json v) override { text = v.dump(); }
  void resolve_json_text(std::string t) override { text = std::move(t); }
  void reject(std::string e) override { error = std::move(e); }
};

TEST_F(HelperInstall, TheCommandInstallsIntoThePerUserFolder) {
  hm::host::CommandTable table;
  hm::helpers_install::register_helper_install_commands(table);
  auto answer = std::make_shared<TextAnswer>();
  hm::host::Call call;
  call.command = "install_control_cli_helper";
  call.window_label = "settings";
  // The call carries no folder: the command works out the per-user folder itself, and the answer
  // must match `base`. The reply is read right after dispatch, so the command has to answer before
  // dispatch returns.
  ASSERT_TRUE(table.dispatch(call, hm::host::Responder(answer)));
  ASSERT_TRUE(answer->text) << answer->error.value_or("");
  EXPECT_EQ(*answer->text, "{\"commandPath\":\"" + (base / "harrowmintctl").string() + "\",\"scriptPath\":\"" +
                               (base / "harrowmintctl.mjs").string() + "\",\"instructionsPath\":\"" +
                               (base / "harrowmintctl-help.txt").string() + "\"}");
  EXPECT_EQ(mode_of(base / "harrowmintctl"), 0755u);

  // The launcher file has to go first, as a folder cannot be created over it.
  fs::remove(base / "harrowmintctl");
  fs::create_directories(base / "harrowmintctl");
  auto failed = std::make_shared<TextAnswer>();
  // dispatch reports only that the name is known, so it is true even though the command fails.
  ASSERT_TRUE(table.dispatch(call, hm::host::Responder(failed)));
  EXPECT_EQ(failed->error.value_or("<none>"), "Is a directory (os error 21)");

  call.command = "install_control_mcp_helper";
  auto mcp = std::make_shared<TextAnswer>();
  ASSERT_TRUE(table.dispatch(call, hm::host::Responder(mcp)));
  // The answer is a JSON string, so the expected path is dumped to get the same quotes and
  // escapes. On failure the error text takes its place and shows up in the mismatch.
  EXPECT_EQ(mcp->text.value_or(mcp->error.value_or("")), nlohmann::json((base / "control" / "harrowmint-mcp.mjs").string()).dump());
}

}  // namespace
