/*
 * Tests what the program does between launch and its first window: reading the log filter,
 * building the context, listing the plugins and preparing the process. Most tests call the hm::app
 * functions directly. Those that would disturb the test runner work in a forked child, and the
 * last one runs the real program through a shell and judges it by its output and exit status.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "host/app.h"
#include "main/context.h"
#include "main/log_setup.h"
#include "main/process.h"

namespace {

using spdlog::level::level_enum;

TEST(LogFilter, Directives) {
  // A bare level name sets the global level, while any other bare word, here shell, becomes a
  // target at trace. Spaces around an entry and the case of a level are ignored, and the empty
  // entry between the two commas gives no warning.
  auto f = hm::app::parse_log_filter("info, control_api=trace,pty=WARN,,shell");
  EXPECT_EQ(f.global, level_enum::info);
  ASSERT_EQ(f.targets.size(), 3u);
  EXPECT_EQ(f.targets[0], (std::pair<std::string, level_enum>{"control_api", level_enum::trace}));
  EXPECT_EQ(f.targets[1], (std::pair<std::string, level_enum>{"pty", level_enum::warn}));
  EXPECT_EQ(f.targets[2], (std::pair<std::string, level_enum>{"shell", level_enum::trace}));
  EXPECT_TRUE(f.warnings.empty());
}

TEST(LogFilter, BadDirectivesAreWarnedAndSkipped) {
  auto f = hm::app::parse_log_filter("debug,pty=loud,=info,a=b=c,bad name,control_api=error");
  EXPECT_EQ(f.global, level_enum::debug);
  ASSERT_EQ(f.targets.size(), 1u);
  EXPECT_EQ(f.targets[0].first, "control_api");
  // Of six entries, debug and control_api=error are accepted; the other four each give a warning,
  // in input order.
  ASSERT_EQ(f.warnings.size(), 4u);
  EXPECT_EQ(f.warnings[0], "warning: invalid logging spec 'pty=loud', ignoring it");
  EXPECT_EQ(f.warnings[3], "warning: invalid logging spec 'bad name', ignoring it");
  EXPECT_FALSE(hm::app::parse_log_filter("").global.has_value());
}

TEST(Context, IdentityWindowAndVersion) {
  auto c = hm::app::build_context();
  EXPECT_EQ(c.product_name, "Harrowmint");
  EXPECT_EQ(c.identifier, "com.harrowmint.desktop");
  EXPECT_EQ(c.version.major, 0u);
  EXPECT_EQ(c.version.minor, 8u);
  EXPECT_EQ(c.version.patch, 7u);
  EXPECT_EQ(c.main_window.label, "main");
  EXPECT_EQ(c.main_window.title, "Harrowmint");
  EXPECT_EQ(c.main_window.width, 1360);
  EXPECT_EQ(c.main_window.height, 800);
  EXPECT_EQ(c.main_window.min_width, 400);
  EXPECT_EQ(c.main_window.min_height, 300);
  EXPECT_EQ(c.privileged_labels, (std::vector<std::string>{"main", "settings", "assistant"}));
  ASSERT_NE(c.assets, nullptr);
  for (const char* bad : {"1.2", "1.2.3.4", "01.2.3", "a.b.c", "1.2.3-", ""})
    EXPECT_THROW(hm::app::parse_version(bad), std::runtime_error) << bad;
}

// The digest of `text` as openssl computes it, in base64.
std::string openssl_sha256_base64(const std::string& text) {
  auto file = std::filesystem::temp_directory_path() / ("hm-script-" + std::to_string(getpid()));
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before openssl reads it.
  std::ofstream(file, std::ios::binary) << text;
  std::string command = "openssl dgst -sha256 -binary '" + file.string() + "' | openssl base64 -A";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buf[256];
  while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
  if (pipe) pclose(pipe);
  std::filesystem::remove(file);
  return out;
}

// Every inline script of the built UI's HTML files, found by a plain pattern and hashed by
// openssl: the context carries exactly their digests.
TEST(Context, CarriesTheDigestsOfTheBuiltUisInlineScripts) {
  std::vector<std::string> expected;
  const std::regex script("<script([^>]*)>([\\s\\S]*?)</script>", std::regex::icase);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(HM_UI_DIST)) {
    if (entry.path().extension() != ".html") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string html{std::istreambuf_iterator<char>(in), {}};
    for (std::sregex_iterator m(html.begin(), html.end(), script), end; m != end; ++m) {
      // A script tag with src in its attributes loads an external file and has no inline text to
      // hash.
      if ((*m)[1].str().find("src") != std::string::npos) continue;
      std::string digest = "'sha256-" + openssl_sha256_base64((*m)[2].str()) + "'";
      if (std::find(expected.begin(), expected.end(), digest) == expected.end()) expected.push_back(digest);
    }
  }
  ASSERT_FALSE(expected.empty()) << "the vote page has an inline script";
  auto digests = hm::app::build_context().script_digests;
  // The opening quote and sha256- take 8 characters, the base64 of a 32-byte digest takes 44 and
  // the closing quote 1, which makes 53.
  for (const auto& d : digests) EXPECT_EQ(d.size(), 53u) << d;
  // Directory iteration has no fixed order, so both lists are sorted before they are compared.
  std::sort(expected.begin(), expected.end());
  std::sort(digests.begin(), digests.end());
  EXPECT_EQ(digests, expected);
}

TEST(Plugins, UpdaterBeforeShellOpen) {
  auto plugins = hm::app::framework_plugins(hm::app::build_context());
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[0].name, "updater");
  EXPECT_EQ(plugins[1].name, "shell");
  EXPECT_NE(plugins[1].page_script.find("_blank"), std::string::npos);
}

TEST(Process, ContextThreadHasAnEightMebibyteStack) {
  size_t size = 0;
  // The lambda writes size by reference, so the check below relies on run_on_big_stack() returning
  // only after the new thread has finished.
  ASSERT_TRUE(hm::app::run_on_big_stack([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }));
  EXPECT_EQ(size, 8u * 1024 * 1024);
}

TEST(Process, ClosedDescriptorsAreReopenedAndSigpipeIgnored) {
  // Closing standard descriptors and changing signal handling would affect the whole test runner,
  // so this happens in a child. It leaves through _exit() to skip the exit handlers inherited from
  // the parent.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(0);
    close(2);
    hm::app::prepare_process();
    // Checked before pipe() is called, because pipe() takes the lowest free descriptors and could
    // fill 0 and 2 itself, hiding a failure to reopen them.
    bool reopened = fcntl(0, F_GETFD) != -1 && fcntl(2, F_GETFD) != -1 && write(2, "x", 1) == 1;
    int fds[2];
    if (pipe(fds) != 0) _exit(3);
    close(fds[0]);
    bool epipe = write(fds[1], "x", 1) == -1 && errno == EPIPE;  // would have killed us without the ignore
    _exit(reopened && epipe ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Program, WithoutADisplayBuildingTheApplicationFailsFatally) {
  auto home = std::filesystem::temp_directory_path() / ("hm-nodisplay-" + std::to_string(getpid()));
  std::filesystem::create_directories(home);
  // Both display variables are removed and HOME points at a scratch directory. The malformed log
  // entry must show up as a warning, which proves the filter was read before the display failed.
  // Stderr is merged because popen() reads only stdout.
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home.string() +
                        "' HARROWMINT_LOG='warn,x=nonsense' '" + std::string(HM_PROGRAM) + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  int status = pclose(pipe);
  std::filesystem::remove_all(home);
  EXPECT_NE(out.find("warning: invalid logging spec 'x=nonsense', ignoring it"), std::string::npos) << out;
  EXPECT_NE(out.find("error while building the application: cannot open display"), std::string::npos) << out;
  // Some shells replace themselves with the program and so die of the signal directly, while
  // others wait for it and exit with 134, so both forms are accepted.
  ASSERT_TRUE(WIFSIGNALED(status) || WEXITSTATUS(status) != 0);
  // popen's shell reports a child killed by SIGABRT as 128 + 6.
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) || WEXITSTATUS(status) == 128 + SIGABRT) << status;
}

}  // namespace
