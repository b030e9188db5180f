// Signature checks against keys and signatures made by the real minisign tool, the
// manifest's offers, and the swap of a program file.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "host/command.h"
#include "http_client/client.h"
#include "standin.h"
#include "updater/install.h"
#include "updater/manifest.h"
#include "updater/minisign.h"
#include "updater/updater.h"

namespace fs = std::filesystem;
using namespace hm::updater;

namespace {

// Reads in binary mode, so signature and program bytes stay exact. A file that cannot be opened
// gives an empty string.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The stream closes on return, so a minisign process started
// afterwards sees the whole text.
void put(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Returns the raw status of std::system, where 0 means that the command ran and succeeded; other
// values are not exit codes as such. The string goes through the shell, so callers quote arguments
// that contain spaces.
int run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// Works on one folder made for the whole suite, with key pairs "a" and "b" and one program file.
// Tests tamper with copies in memory and leave the program file alone, since later tests sign and
// verify the same bytes.
class MinisignTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("hm-updater-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const char* name : {"a", "b"}) {
      std::string base = (dir_ / name).string();
      // -W makes a key without a password, so that signing does not stop at a prompt, and -f
      // overwrites files left by an earlier run.
      ASSERT_EQ(run("minisign -G -W -f -p " + base + ".pub -s " + base + ".key"), 0) << "minisign must be installed";
    }
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape. The length is 1 byte plus the 22 of the second piece.
    put(dir_ / "program", std::string("\x7f" "ELF new program bytes\n", 23));
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // Signs the program with key `name`; `legacy` makes an "Ed" signature of the whole file.
  static std::string sign(const std::string& name, const std::string& comment, bool legacy = false) {
    // The key name and the legacy mark are part of the file name, so these variants do not
    // overwrite each other. Signing again with the same key and form does replace the file, but
    // the text returned earlier is already a copy.
    fs::path sig = dir_ / ("program." + name + (legacy ? ".legacy" : "") + ".minisig");
    std::string cmd = "minisign -S " + std::string(legacy ? "-l " : "") + "-s " + (dir_ / (name + ".key")).string() + " -m " +
                      (dir_ / "program").string() + " -x " + sig.string() + " -t '" + comment + "'";
    EXPECT_EQ(run(cmd), 0);
    return slurp(sig);
  }
  static PublicKey key(const std::string& name) {
    auto k = parse_public_key(slurp(dir_ / (name + ".pub")));
    EXPECT_TRUE(k.has_value());
    return *k;
  }
  static std::string program() { return slurp(dir_ / "program"); }

  static fs::path dir_;
};
fs::path MinisignTest::dir_;

TEST_F(MinisignTest, PrehashedAndLegacySignaturesVerify) {
  for (bool legacy : {false, true}) {
    auto sig = parse_signature(sign("a", "harrowmint 0.8.8", legacy));
    // Verification depends on this flag: a prehashed signature covers a hash of the program, a
    // legacy one the program's bytes themselves.
    EXPECT_EQ(sig.prehashed, !legacy);
    EXPECT_NO_THROW(verify(key("a"), sig, program(), "0.8.8")) << (legacy ? "legacy" : "prehashed");
  }
}

TEST_F(MinisignTest, KeyAndSignatureAreReadInTheFormsTheyAreShipped) {
  std::string pub = slurp(dir_ / "a.pub");
  // The .pub file has a comment line and then the key line; these two steps cut out the second
  // line without its newline.
  std::string key_line = pub.substr(pub.find('\n') + 1);
  key_line = key_line.substr(0, key_line.find('\n'));
  // Called for the file it writes, program.a.minisig, which is encoded below.
  std::string text = sign("a", "harrowmint 0.8.8");
  // The setting holds the base64 of the key file; the manifest the base64 of the .minisig file.
  std::string b64_pub, b64_sig;
  {
    // -w0 turns off line wrapping, so the output is one unbroken line; it is read in pieces of up
    // to 511 characters and joined.
    FILE* p = popen(("base64 -w0 " + (dir_ / "a.pub").string()).c_str(), "r");
    char buf[512];
    while (fgets(buf, sizeof buf, p)) b64_pub += buf;
    pclose(p);
    p = popen(("base64 -w0 " + (dir_ / "program.a.minisig").string()).c_str(), "r");
    while (fgets(buf, sizeof buf, p)) b64_sig += buf;
    pclose(p);
  }
  // The key comes as the whole file, as the bare key line and as base64 of the file, and each must
  // verify the same signature. That signature is passed as base64 here, while the other tests pass
  // the plain .minisig text.
  for (const std::string& form : {pub, key_line, b64_pub}) {
    auto k = parse_public_key(form);
    ASSERT_TRUE(k.has_value()) << form;
    EXPECT_NO_THROW(verify(*k, parse_signature(b64_sig), program(), "0.8.8"));
  }
  // A malformed key gives an empty optional, whereas a malformed signature throws, so callers have
  // to handle the two differently.
  EXPECT_FALSE(parse_public_key("").has_value());
  EXPECT_FALSE(parse_public_key("not a key").has_value());
  EXPECT_THROW(parse_signature("garbage"), std::runtime_error);
}

// Changes one element at a time (program, signing key, key id, trusted comment, version), so that
// each check has to refuse by itself.
TEST_F(MinisignTest, TamperingFails) {
  std::string text = sign("a", "harrowmint 0.8.8");
  auto sig = parse_signature(text);
  std::string flipped = program();
  // Turns the 'n' of "new" into 'o': one bit differs and the length stays the same.
  flipped[5] ^= 0x01;
  EXPECT_THROW(verify(key("a"), sig, flipped, "0.8.8"), std::runtime_error);
  // Signed with another key.
  EXPECT_THROW(verify(key("a"), parse_signature(sign("b", "harrowmint 0.8.8")), program(), "0.8.8"), std::runtime_error);
  // Another key with the same id still fails on the signature itself.
  auto other = key("b");
  other.key_id = key("a").key_id;
  EXPECT_THROW(verify(other, sig, program(), "0.8.8"), std::runtime_error);
  // An edited trusted comment breaks the global signature.
  auto edited = sig;
  edited.trusted_comment = "harrowmint 0.9.9";
  // The version asked for matches the edited comment, so the version check cannot be what fails.
  EXPECT_THROW(verify(key("a"), edited, program(), "0.9.9"), std::runtime_error);
  // A good signature whose comment names another version (an older release replayed).
  auto older = parse_signature(sign("a", "harrowmint 0.8.6"));
  // Without a version argument the comment is not compared, so a valid signature of an older
  // release passes.
  EXPECT_NO_THROW(verify(key("a"), older, program()));
  try {
    verify(key("a"), older, program(), "0.8.8");
    FAIL() << "accepted a signature of another version";
  } catch (const std::runtime_error& e) {
    // Signature failures throw the same exception type, so the message is what shows that the
    // version check refused.
    EXPECT_NE(std::string(e.what()).find("another version"), std::string::npos);
  }
}

// The version must stand as a whole word. A space, colon, tab or closing full stop may border it,
// but a further digit or a "-beta" suffix makes it another version. An empty version matches no
// comment.
TEST(Minisign, CommentNamesVersionAsAWholeWord) {
  struct Case {
    const char* comment;
    const char* version;
    bool names;
  } cases[] = {
      {"harrowmint 0.8.8", "0.8.8", true},
      {"version:0.8.8\tfile:harrowmint", "0.8.8", true},
      {"Harrowmint 0.8.8.", "0.8.8", true},
      {"harrowmint 0.8.88", "0.8.8", false},
      {"harrowmint 10.8.8", "0.8.8", false},
      {"harrowmint 0.8.8-beta", "0.8.8", false},
      {"timestamp:1700000000", "0.8.8", false},
      {"anything", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(comment_names_version(c.comment, c.version), c.names) << c.comment;
}

// A manifest with nothing suitable gives null, while one that is not a JSON object throws. The
// signature only has to be present at this stage; it is verified when the update is installed.
TEST(Manifest, OffersOnlyANewerSignedHttpsEntryForThisPlatform) {
  auto manifest = [](const char* version, nlohmann::json platforms) {
    return nlohmann::json{{"version", version}, {"date", "2026-12-01"}, {"notes", "Fixes"}, {"platforms", platforms}};
  };
  nlohmann::json good = {{"linux-x86_64", {{"url", "https://harrowmint.app/featf/harrowmint"}, {"signature", "c2ln"}}}};
  auto offer = offered_update(manifest("0.8.8", good), "0.8.7");
  ASSERT_TRUE(offer.is_object());
  EXPECT_EQ(offer["version"], "0.8.8");
  EXPECT_EQ(offer["currentVersion"], "0.8.7");
  EXPECT_EQ(offer["body"], "Fixes");
  // The entry of the matching platform is handed on whole under rawJson, so its address and
  // signature stay available for the install step.
  EXPECT_EQ(offer["rawJson"]["entry"]["url"], "https://harrowmint.app/featf/harrowmint");

  // From here each manifest fails one condition: same version, older version, another platform,
  // plain http, no signature.
  EXPECT_TRUE(offered_update(manifest("0.8.7", good), "0.8.7").is_null());
  EXPECT_TRUE(offered_update(manifest("0.8.6", good), "0.8.7").is_null());
  EXPECT_TRUE(offered_update(manifest("0.8.8", {{"darwin-aarch64", good["linux-x86_64"]}}), "0.8.7").is_null());
  EXPECT_TRUE(offered_update(manifest("0.8.8", {{"linux-x86_64", {{"url", "http://harrowmint.app/x"}, {"signature", "s"}}}}), "0.8.7").is_null());
  EXPECT_TRUE(offered_update(manifest("0.8.8", {{"linux-x86_64", {{"url", "https://harrowmint.app/x"}}}}), "0.8.7").is_null());
  EXPECT_THROW(offered_update(nlohmann::json::array(), "0.8.7"), std::runtime_error);

  // Parts compare as numbers, since as text "0.8.10" would sort before "0.8.9". Missing parts
  // count as zero, and a leading v and a suffix after a hyphen are ignored, so a beta equals its
  // release.
  EXPECT_GT(compare_versions("0.8.10", "0.8.9"), 0);
  EXPECT_EQ(compare_versions("1.0", "1.0.0"), 0);
  EXPECT_EQ(compare_versions("0.9.0-beta2", "0.9.0"), 0);
  EXPECT_EQ(compare_versions("v1.2", "1.2"), 0);
}

// Gives each test a fresh folder with the program as its one entry, so a count of 1 afterwards
// proves that no temporary file stayed behind. Mode 0751 is unusual enough that a default mode
// would not pass for a kept one.
class SwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hm-swap-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    program_ = dir_ / "harrowmint";
    put(program_, "old program");
    ::chmod(program_.c_str(), 0751);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_, program_;
};

TEST_F(SwapTest, ReplacesTheFileAndKeepsItsMode) {
  replace_program(program_, "new program");
  EXPECT_EQ(slurp(program_), "new program");
  struct stat info {};
  ASSERT_EQ(::stat(program_.c_str(), &info), 0);
  // The mask drops the file-type bits and keeps the permission bits together with setuid, setgid
  // and sticky.
  EXPECT_EQ(info.st_mode & 07777, 0751u);
  // Nothing left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SwapTest, AnUnwritableFolderFailsAndLeavesTheFileUntouched) {
  ::chmod(dir_.c_str(), 0755);
  // Checked as an unprivileged user: root may write anywhere.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // The child reports through its exit code: 0 for the expected message, 1 if the replacement went
  // through, 2 for another message, 3 if it could not give up root. It leaves with _exit so that
  // the test framework's cleanup does not run a second time in the copy.
  if (pid == 0) {
    // The group has to change first: once the user id is no longer root, the process may not
    // change its group.
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    try {
      replace_program(program_, "new program");
      ::_exit(1);
    } catch (const std::runtime_error& e) {
      std::string expected = "This copy of Harrowmint is in a folder it cannot change (" + dir_.string() +
                             "); update it with the tool that installed it.";
      ::_exit(std::string(e.what()) == expected ? 0 : 2);
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal has no exit code, so this comes before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(slurp(program_), "old program");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The plugin's download_and_install against an HTTPS stand-in of the update server, with a
// program file of its own in place of the running one.
class InstallTest : public ::testing::Test {
 protected:
  // Turns the command's single reply into a future the test can wait on. A resolved value arrives
  // as its JSON text, so a success without a result reads "null". A promise takes one value; a
  // second reply would throw.
  struct Answer : hm::host::Reply {
    std::promise<std::pair<bool, std::string>> promise;
    void resolve(nlohmann::json value) override { promise.set_value({true, value.dump()}); }
    void reject(std::string error) override { promise.set_value({false, error}); }
  };

  static void SetUpTestSuite() {
    standin_ = new hm::test::AiStandin();
    hm::http::set_test_settings({standin_->ca_file(), {}});
  }
  static void TearDownTestSuite() {
    // Cleared before the server goes, so that later suites do not keep using its CA file.
    hm::http::set_test_settings({});
    delete standin_;
  }
  void SetUp() override {
    standin_->reset();
    dir_ = fs::temp_directory_path() / ("hm-install-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The plugin is given the public half of "k" alone, which makes "other" a well-formed key it
    // does not accept.
    for (const char* name : {"k", "other"})
      ASSERT_EQ(run("minisign -G -W -f -p " + (dir_ / name).string() + ".pub -s " + (dir_ / name).string() + ".key"), 0);
    program_ = dir_ / "harrowmint";
    put(program_, "running 0.8.7");
    hm::updater::UpdateSettings settings;
    settings.public_key = slurp(dir_ / "k.pub");
    // Fixed for the life of the plugin: an install changes the program file, but the running
    // version stays 0.8.7 as in a real process that has not restarted.
    settings.current_version = "0.8.7";
    settings.program_path = program_.string();
    plugin_ = hm::updater::update_plugin(settings);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Serves a program for `version` signed with `key` (its trusted comment naming `version`).
  nlohmann::json offer(const std::string& version, const std::string& key = "k") {
    const fs::path file = dir_ / ("program-" + version);
    put(file, "program " + version);
    EXPECT_EQ(run("minisign -S -s " + (dir_ / key).string() + ".key -m " + file.string() + " -t 'harrowmint " +
                  version + "'"),
              0);
    const std::string path = "/featf/harrowmint-" + version;
    // The body must equal the signed file byte for byte, or even the right key would fail to
    // verify it.
    standin_->plan(path, {{"status", 200}, {"body", "program " + version}});
    return {{"url", standin_->https_url(path)}, {"signature", slurp(file.string() + ".minisig")}};
  }
  // Sends the command as the page would and waits for the reply: true with the JSON text, or false
  // with the error message.
  std::pair<bool, std::string> install(const std::string& version, const nlohmann::json& entry) {
    auto answer = std::make_shared<Answer>();
    auto result = answer->promise.get_future();
    hm::host::Call call;
    call.command = "plugin:updater|download_and_install";
    call.args = {{"version", version}, {"entry", entry}};
    call.window_label = "main";
    EXPECT_TRUE(plugin_.handle(call, "download_and_install", hm::host::Responder(answer)));
    EXPECT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    return result.get();
  }

  static hm::test::AiStandin* standin_;
  fs::path dir_, program_;
  hm::host::Plugin plugin_;
};
hm::test::AiStandin* InstallTest::standin_ = nullptr;

TEST_F(InstallTest, OnlyANewerVersionThanTheRunningOneAndThanTheInstalledOneIsInstalled) {
  struct Case {
    const char* version;
    const char* key;
    bool installs;
    std::string answer;
  } cases[] = {
      // A validly signed older release, offered as what it is, replaces nothing.
      {"0.0.1", "k", false, "Harrowmint 0.0.1 is not newer than the running version 0.8.7, so it was not installed."},
      {"0.8.7", "k", false, "Harrowmint 0.8.7 is not newer than the running version 0.8.7, so it was not installed."},
      {"0.8.8", "other", false, "The update was signed with another key."},
      {"0.8.8", "k", true, "null"},
      // The program file now holds 0.8.8; the process still runs 0.8.7.
      {"0.8.8", "k", false, "Harrowmint 0.8.8 is already installed; restart Harrowmint to use it."},
      {"0.8.7.5", "k", false, "Harrowmint 0.8.8 is already installed; restart Harrowmint to use it."},
      {"0.8.10", "k", true, "null"},
  };
  // Follows the last successful install; after a refused row the file must still hold this text.
  std::string expected_program = "running 0.8.7";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " signed with " + c.key);
    // The record grows over the rows, so each row is judged by the difference.
    const auto before = standin_->requests().size();
    auto [ok, text] = install(c.version, offer(c.version, c.key));
    EXPECT_EQ(ok, c.installs);
    EXPECT_EQ(text, c.answer);
    if (c.installs) expected_program = "program " + std::string(c.version);
    EXPECT_EQ(slurp(program_), expected_program);
    // A version refused for its number is not even downloaded.
    const bool downloads = c.installs || std::string(c.key) != "k";
    // The row signed with "other" costs one request although it is refused, because its signature
    // can be checked only against the downloaded bytes.
    EXPECT_EQ(standin_->requests().size(), before + (downloads ? 1 : 0));
  }
}

}  // namespace
