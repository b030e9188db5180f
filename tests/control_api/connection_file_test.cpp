// control-api.json: its format and mode, replacing what is at its name, two instances, the
// exit step, get_control_connection_info and a write failure stopping start-up.

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <chrono>
#include <regex>

#include "control_api/connection_file.h"
#include "fixture.h"

namespace hm::test {
namespace {

namespace api = hm::control_api;

// Reads through to the end of the stream. A file that cannot be opened gives an empty string and
// no error, so a missing file shows up as a failed text comparison.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// lstat looks at the name itself and does not follow a link. The S_ISREG checks below depend on
// this: with stat, a link left in place would pass as the regular file it points to. If lstat
// fails, the expectation is recorded and the mode comes back as 0.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode;
}

// The fixture's SetUp has already started the server, so the file read here is the one that start
// wrote.
TEST_F(ControlServerTest, ConnectionFileFormatAndMode) {
  const auto path = state->base_dir() / api::kConnectionFileName;
  const std::string text = read_file(path);
  // regex_match has to cover the whole text, so this pins the key order, the two-space indent and
  // the lack of a final newline. The three groups capture the port, the token and the time stamp.
  const std::regex shape("\\{\n  \"baseUrl\": \"http://127\\.0\\.0\\.1:([0-9]+)\",\n  \"authToken\": \"([A-Za-z0-9]{48})\",\n"
                         "  \"updatedAtMs\": ([0-9]+)\n\\}");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(text, m, shape)) << text;
  EXPECT_EQ(std::stoi(m[1]), server.port);
  EXPECT_EQ(m[2], state->auth_token());
  auto now = api::now_epoch_ms();
  // The clock is read after the file was written, so the stamp may equal it but not pass it. The
  // lower bound allows a minute for a slow start.
  EXPECT_LE(std::stoull(m[3]), now);
  EXPECT_GT(std::stoull(m[3]), now - 60'000);
  EXPECT_TRUE(S_ISREG(mode_of(path)));
  // The mask 07777 drops the file type and keeps the permission, setuid, setgid and sticky bits,
  // so the owner's read and write must be the only bits set.
  EXPECT_EQ(mode_of(path) & 07777, 0600);
  // The token in the file is the one the routes accept.
  EXPECT_EQ(get("/v1/tabs", {"Authorization: Bearer " + std::string(m[2])}).status, 200);
}

TEST(ConnectionFile, AnExisting0644FileAndALinkAtItsNameEndAsA0600RegularFile) {
  TempDir dir;
  const auto path = dir.path / api::kConnectionFileName;
  {
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // mode is changed.
    std::ofstream(path) << "old";
  }
  ::chmod(path.c_str(), 0644);
  // The name already holds a 0644 file, so a write that reused it and kept its mode would fail the
  // next check.
  api::write_connection_file(dir.path, {"http://127.0.0.1:1", "tok", 5});
  EXPECT_EQ(mode_of(path) & 07777, 0600);
  EXPECT_EQ(read_file(path), "{\n  \"baseUrl\": \"http://127.0.0.1:1\",\n  \"authToken\": \"tok\",\n  \"updatedAtMs\": 5\n}");

  const auto elsewhere = dir.path / "elsewhere.txt";
  {
    std::ofstream(elsewhere) << "keep";
  }
  ::chmod(elsewhere.c_str(), 0644);
  std::filesystem::remove(path);
  std::filesystem::create_symlink(elsewhere, path);
  // A write that followed the link would change elsewhere.txt and leave the link standing. The
  // checks below rule out both: the name is now a regular file, and the target keeps its text and
  // its 0644 mode.
  api::write_connection_file(dir.path, {"http://127.0.0.1:2", "tok2", 6});
  EXPECT_TRUE(S_ISREG(mode_of(path)));
  EXPECT_EQ(mode_of(path) & 07777, 0600);
  EXPECT_EQ(read_file(elsewhere), "keep");
  EXPECT_EQ(mode_of(elsewhere) & 07777, 0644);

  // A dangling link is replaced too and its target is never created.
  std::filesystem::remove(path);
  std::filesystem::create_symlink(dir.path / "nowhere", path);
  api::write_connection_file(dir.path, {"http://127.0.0.1:3", "tok3", 7});
  EXPECT_TRUE(S_ISREG(mode_of(path)));
  EXPECT_FALSE(std::filesystem::exists(dir.path / "nowhere"));
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
  // The two entries are the connection file and elsewhere.txt. A temporary file or a created link
  // target would make it three.
  EXPECT_EQ(entries, 2);
}

TEST(ConnectionFile, ParsingRules) {
  TempDir dir;
  const auto path = dir.path / "info.json";
  struct Case {
    std::string text;
    bool ok;
  };
  // Keys may come in any order and unknown ones are ignored, and an array with the three values in
  // field order is accepted as well. A missing key, a repeated key (even with an equal value), a
  // negative time, cut-off text and an empty file are refused.
  for (const auto& c : std::vector<Case>{
           {R"({"baseUrl":"b","authToken":"t","updatedAtMs":3})", true},
           {R"({"updatedAtMs":3,"authToken":"t","other":{"x":[]},"baseUrl":"b"})", true},
           {R"(["b","t",3])", true},
           {R"({"baseUrl":"b","authToken":"t"})", false},
           {R"({"baseUrl":"b","baseUrl":"b","authToken":"t","updatedAtMs":3})", false},
           {R"({"baseUrl":"b","authToken":"t","updatedAtMs":-3})", false},
           {"{", false},
           {"", false},
       }) {
    // Each case overwrites the same file, and the stream closes before the parser opens it.
    std::ofstream(path, std::ios::trunc) << c.text;
    auto read = api::parse_connection_info(path);
    EXPECT_EQ(std::holds_alternative<api::ControlConnectionInfo>(read), c.ok) << c.text;
    if (auto* error = std::get_if<api::ControlApiError>(&read)) {
      EXPECT_EQ(error->status, 500u);
    }
    if (auto* info = std::get_if<api::ControlConnectionInfo>(&read)) {
      EXPECT_EQ(info->base_url, "b");
      EXPECT_EQ(info->auth_token, "t");
      EXPECT_EQ(info->updated_at_ms, 3u);
    }
  }
}

// A FIFO (or a folder) at the file's name is refused at once instead of hanging the
// status route, the command or the exit step; temporary files with a token that a killed
// start left are gone after the next start's write.
TEST(ConnectionFile, NonRegularFilesAreRefusedAndLeftTemporariesRemoved) {
  TempDir dir;
  const auto path = dir.path / api::kConnectionFileName;
  // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
  // forever.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  auto t0 = std::chrono::steady_clock::now();
  auto read = api::parse_connection_info(path);
  ASSERT_TRUE(std::holds_alternative<api::ControlApiError>(read));
  EXPECT_EQ(std::get<api::ControlApiError>(read).status, 500u);
  EXPECT_EQ(std::get<api::ControlApiError>(read).message, "the path is not a regular file");
  // The token given here cannot match anything, because a FIFO has no stored text to compare. The
  // step has to give up without waiting and leave the name alone.
  api::remove_connection_file_if_ours(dir.path, "tok");
  // The limit covers both the parse and the exit step above.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  EXPECT_TRUE(std::filesystem::exists(path)) << "a FIFO is not ours to remove";
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  read = api::parse_connection_info(path);
  // A folder is refused with the system's own error text, unlike the FIFO, which gets a fixed
  // message.
  EXPECT_EQ(std::get<api::ControlApiError>(read).message, "Is a directory");
  std::filesystem::remove(path);

  // The leftovers come in two name forms, one with .hmtmp- and one with .tmp- before the last six
  // characters. The next write has to clear both.
  for (const char* left : {".control-api.json.hmtmp-AbC123", ".control-api.json.tmp-XyZ789"})
    std::ofstream(dir.path / left) << R"({"baseUrl":"http://127.0.0.1:9","authToken":"old-token","updatedAtMs":1})";
  api::write_connection_file(dir.path, {"http://127.0.0.1:1", "tok", 5});
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
  // Comparing the full list shows that both old files are gone and that the write left no
  // temporary file of its own.
  EXPECT_EQ(names, std::vector<std::string>{api::kConnectionFileName});
  EXPECT_EQ(mode_of(path) & 07777, 0600);
}

TEST(ConnectionFile, TwoInstancesWhereTheFirstQuitsKeepTheSecondsFile) {
  TempDir dir;
  TestApp first_app, second_app;
  // Both states use the same folder, but make_state draws a new token for each, so the token in
  // the file tells which instance wrote it last.
  auto first = make_state(&first_app, dir.path);
  auto second = make_state(&second_app, dir.path);
  ASSERT_TRUE(std::holds_alternative<api::StartedControlServer>(
      api::start_control_server(first, first_app.events(), first_app.runtime().executor())));
  auto started = api::start_control_server(second, second_app.events(), second_app.runtime().executor());
  ASSERT_TRUE(std::holds_alternative<api::StartedControlServer>(started));
  const auto port = std::get<api::StartedControlServer>(started).port;
  const auto path = dir.path / api::kConnectionFileName;

  // The exit step receives only the app and finds the control state among its managed states, so
  // each state must be registered before that step runs.
  first_app.state().manage(first);
  second_app.state().manage(second);
  // The file now holds the second instance's token. The first one's exit must see that it is not
  // its own and keep it.
  api::remove_connection_file_at_exit(first_app);
  ASSERT_TRUE(std::filesystem::exists(path));
  auto info = std::get<api::ControlConnectionInfo>(api::parse_connection_info(path));
  EXPECT_EQ(info.auth_token, second->auth_token());
  EXPECT_EQ(info.base_url, "http://127.0.0.1:" + std::to_string(port));
  // A request with the surviving file's token succeeds, so a client that reads the file still
  // reaches the running instance.
  EXPECT_EQ(http_request(port, "GET", "/v1/status", {"Authorization: Bearer " + info.auth_token}).status, 200);

  api::remove_connection_file_at_exit(second_app);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A file already gone, and an app without a control state, are no error.
  api::remove_connection_file_at_exit(second_app);
  TestApp bare;
  api::remove_connection_file_at_exit(bare);
}

// The start-up error names the path to remove and the system's reason.
TEST(ConnectionFile, AFailingWriteStopsStartUpNamingThePath) {
  TempDir dir;
  TestApp app;
  // A folder at the file's name.
  std::filesystem::create_directories(dir.path / "home" / api::kConnectionFileName / "inside");
  // A returned string is the start-up error. The nested folder keeps the blocking folder from
  // being empty, and the check below shows that it is not cleared away to make room.
  auto result = api::start_control_api(app, make_state(&app, dir.path / "home"));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "cannot write the connection file " + (dir.path / "home" / api::kConnectionFileName).string() +
                         ": Is a directory");
  EXPECT_TRUE(std::filesystem::exists(dir.path / "home" / api::kConnectionFileName / "inside"));
  int entries = 0;  // no temporary file holding the token is left beside it
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path / "home")) ++entries;
  EXPECT_EQ(entries, 1);

  // The per-user folder's place is taken by a regular file.
  std::ofstream(dir.path / "blocked") << "x";
  result = api::start_control_api(app, make_state(&app, dir.path / "blocked"));
  ASSERT_TRUE(result.has_value());
  // rfind with position 0 matches only at the start of the text, so the path is pinned while the
  // system's reason after it is left open.
  EXPECT_EQ(result->rfind("cannot create the folder " + (dir.path / "blocked").string() + ": ", 0), 0u) << *result;

  // A folder without write permission (root ignores modes, so only when not root).
  if (::geteuid() != 0) {
    auto ro = dir.path / "ro";
    std::filesystem::create_directory(ro);
    ::chmod(ro.c_str(), 0500);
    // Mode 0500 lets the owner list and enter the folder but not create files in it. Only the
    // presence of an error is checked, not its wording.
    EXPECT_TRUE(api::start_control_api(app, make_state(&app, ro)).has_value());
  }
}

// The label stands for the window that makes the call. The call keeps a plain pointer to the app,
// so the app must outlive it.
hm::host::Call call_from(const char* label, hm::host::AppHandle& app) {
  hm::host::Call call;
  call.command = "get_control_connection_info";
  call.window_label = label;
  call.app = &app;
  return call;
}

struct CapturedReply : hm::host::Reply {
  void resolve(nlohmann::json v) override { value = std::move(v); }
  void resolve_json_text(std::string t) override {
    // The raw text is kept beside the parsed value because nlohmann::json sorts object keys, so
    // the original key order can be seen only in the text.
    text = t;
    value = nlohmann::json::parse(t);
  }
  // Stays empty when the command answers through resolve, so a test can tell the two kinds of
  // answer apart.
  std::optional<std::string> text;
  void reject(std::string e) override { error = std::move(e); }
  std::optional<nlohmann::json> value;
  std::optional<std::string> error;
};

// The tests look at the reply as soon as this returns, so the command has to answer before
// dispatch is done.
std::shared_ptr<CapturedReply> dispatch(const hm::host::CommandTable& table, hm::host::Call call) {
  auto reply = std::make_shared<CapturedReply>();
  EXPECT_TRUE(table.dispatch(std::move(call), hm::host::Responder(reply)));
  return reply;
}

TEST_F(ControlServerTest, GetControlConnectionInfo) {
  hm::host::CommandTable table;
  api::register_control_api_commands(table);
  app.state().manage(state);
  // One registered tab makes connectedTabs 1 in the replies below.
  state->session.register_spawned_tab(1, "sh");

  // ordered_json keeps insertion order, which lets the key list be compared as a sequence.
  auto details = std::get<nlohmann::ordered_json>(api::control_connection_details(*state));
  std::vector<std::string> keys;
  for (auto it = details.begin(); it != details.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"ok", "baseUrl", "authToken", "infoPath", "updatedAtMs",
                                            "connectedTabs", "instanceId", "windowLabel"}));

  // Both windows may ask, and windowLabel is "main" in either reply, so it does not echo the
  // caller's label.
  for (const char* label : {"main", "settings"}) {
    auto reply = dispatch(table, call_from(label, app));
    ASSERT_TRUE(reply->value) << label << " " << reply->error.value_or("");
    EXPECT_EQ((*reply->value)["ok"], true);
    EXPECT_EQ((*reply->value)["baseUrl"], server.base_url);
    EXPECT_EQ((*reply->value)["authToken"], state->auth_token());
    EXPECT_EQ((*reply->value)["infoPath"], (state->base_dir() / api::kConnectionFileName).string());
    EXPECT_EQ((*reply->value)["connectedTabs"], 1);
    EXPECT_EQ((*reply->value)["instanceId"], state->instance_id());
    EXPECT_EQ((*reply->value)["windowLabel"], "main");
    ASSERT_TRUE(reply->text);
    EXPECT_EQ(reply->text->rfind(R"({"ok":true,"baseUrl":")", 0), 0u) << "the text keeps the key order";
    EXPECT_NE(reply->text->find(R"(,"connectedTabs":1,"instanceId":")" + state->instance_id() + R"(","windowLabel":"main"})"),
              std::string::npos);
  }
  // An empty label is refused just like an unknown window.
  for (const char* label : {"assistant", "web-page-abc", ""}) {
    auto reply = dispatch(table, call_from(label, app));
    EXPECT_EQ(reply->error, std::optional<std::string>("This command is not available in this window.")) << label;
  }

  // The same call succeeded a moment ago. With the file gone it fails, so the answer depends on
  // the file on disk and not only on the state in memory.
  std::filesystem::remove(state->base_dir() / api::kConnectionFileName);
  auto reply = dispatch(table, call_from("main", app));
  ASSERT_TRUE(reply->error);
  EXPECT_EQ(*reply->error, "No such file or directory (500 Internal Server Error)");
}

}  // namespace
}  // namespace hm::test
