/*
 * Runs the profile commands by name through a CommandTable, with JSON arguments going in and a
 * value or an error text coming out. The fixture registers the commands; call wraps HeldApp in a
 * Call, dispatches it and returns the Answer the Responder filled, and ok also expects that there
 * was no error. hold_config leaves a document in the HeldConfig of the app's managed state, and
 * write_held_config writes it later unless a save has carried it. Calls within a test share that
 * state and the files on disk, so their order matters.
 */
#include "profiles/commands.h"

#include "host/app_handle.h"
#include "host/command.h"
#include "host/event_sink.h"
#include "profiles/held_config.h"
#include "temp_home.h"

namespace fs = std::filesystem;
using hm::host::Call;
using hm::host::CommandTable;
using hm::host::Responder;
using nlohmann::json;

namespace {

// Both fields start empty, so a command that answered null can be told from one that did not
// answer: resolve(nullptr) leaves value set and holding a JSON null, which is what save_config
// gives.
struct Answer : hm::host::Reply {
  std::optional<json> value;
  std::optional<std::string> error;
  void resolve(json v) override { value = std::move(v); }
  void reject(std::string e) override { error = std::move(e); }
};

// What the commands see of the application: the held configuration as managed state.
struct HeldApp : hm::host::AppHandle {
  hm::host::ManagedState managed;
  hm::host::RecordingEventSink sink;
  // Must run before held() is used, because held() dereferences the HeldConfig that try_get finds
  // in the managed state.
  HeldApp() { hm::profiles::manage_held_config(managed); }
  hm::host::ManagedState& state() override { return managed; }
  hm::host::EventSink& events() override { return sink; }
  // The commands tested here have to work without a runtime; one that asked for it would throw.
  hm::Runtime& runtime() override { throw std::logic_error("unused"); }
  void request_exit(int) override {}
  hm::profiles::HeldConfig& held() { return *managed.try_get<hm::profiles::HeldConfig>(); }
};

class ProfileCommands : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    hm::profiles::register_profile_commands(table);
  }
  // The Answer is shared with the Responder, so it can be read after the call. It is checked as
  // soon as dispatch returns, which means a command has to answer before then and not later from
  // another thread.
  std::shared_ptr<Answer> call(const std::string& name, json args = json::object()) {
    auto answer = std::make_shared<Answer>();
    Call c;
    c.command = name;
    c.args = std::move(args);
    c.window_label = "main";
    c.app = &app;
    EXPECT_TRUE(table.dispatch(std::move(c), Responder(answer))) << name;
    EXPECT_TRUE(answer->value || answer->error) << name;
    return answer;
  }
  json ok(const std::string& name, json args = json::object()) {
    auto a = call(name, std::move(args));
    EXPECT_FALSE(a->error) << name << ": " << a->error.value_or("");
    // If there is no value, a marker string takes its place, so the caller's comparison fails in
    // the ordinary way and no empty optional is read.
    return a->value.value_or(json("<error>"));
  }
  CommandTable table;
  HeldApp app;
};

TEST_F(ProfileCommands, AllAnswerThroughTheTable) {
  EXPECT_EQ(ok("list_profiles"), json::array({"default"}));
  EXPECT_EQ(ok("get_active_profile"), "default");
  EXPECT_EQ(ok("create_profile", {{"name", "My Work"}}), "My_Work");
  // Takes the name as typed and answers the sanitised one; the extra argument is ignored.
  EXPECT_EQ(ok("set_active_profile", {{"name", "My Work"}, {"unused", 1}}), "My_Work");
  // The new profile has no config.json yet, and that is answered as empty text, not as an error.
  EXPECT_EQ(ok("load_config"), "");
  EXPECT_EQ(ok("save_config", {{"config", "{}"}}), nullptr);
  EXPECT_EQ(ok("load_config"), "{}");
  EXPECT_EQ(ok("get_config_path_display"), (profile("My_Work") / "config.json").string());
  EXPECT_EQ(ok("save_custom_theme", {{"name", "Neon Night!"}, {"content", "t"}}),
            (profile("My_Work") / "themes" / "Neon_Night_.json").string());
  EXPECT_EQ(ok("list_custom_themes"), json::array({"t"}));
  EXPECT_EQ(ok("get_custom_themes_path_display"), (profile("My_Work") / "themes").string());
  // An empty name becomes "default", hence default.json.
  EXPECT_EQ(ok("save_custom_shader", {{"name", ""}, {"content", "s"}}),
            (profile("My_Work") / "shaders" / "default.json").string());
  EXPECT_EQ(ok("list_custom_shaders"), json::array({"s"}));
  EXPECT_EQ(ok("get_custom_shaders_path_display"), (profile("My_Work") / "shaders").string());
  EXPECT_EQ(ok("get_debug_log_path_display"), (base / "logs" / "debug.log").string());
  // An entry of level info is echoed to stdout, so the capture has to start before the command
  // runs.
  testing::internal::CaptureStdout();
  EXPECT_EQ(ok("debug_log", {{"level", "info"}, {"scope", "s"}, {"message", "m"}}), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(":harrowmint:info:s] m\n"), std::string::npos);
  const json locale = ok("get_system_locale");
  // The value depends on the environment the tests run in, so only its type is checked.
  EXPECT_TRUE(locale.is_null() || locale.is_string());
}

TEST_F(ProfileCommands, TheDebugLogPathIsAnsweredWithoutCreatingAnything) {
  const fs::path missing = home / "missing-home";
  ::setenv("HOME", missing.c_str(), 1);
  EXPECT_EQ(ok("get_debug_log_path_display"), (missing / ".harrowmint" / "logs" / "debug.log").string());
  // Asking for the path must not create the home, the base folder or the logs folder.
  EXPECT_FALSE(fs::exists(missing));
  // Profile commands under a HOME that cannot be made answer the system's text alone.
  put(home / "file", "x");
  ::setenv("HOME", (home / "file" / "home").c_str(), 1);
  EXPECT_EQ(*call("get_active_profile")->error, "Not a directory");
  EXPECT_EQ(*call("list_profiles")->error, "Not a directory");
}

TEST_F(ProfileCommands, KeepPreviousIsOptionalAndChecked) {
  ok("save_config", {{"config", "a"}});
  ok("save_config", {{"config", "b"}, {"keepPrevious", nullptr}});
  // A keepPrevious that is absent, null or false means the same: the replaced file is not kept.
  ok("save_config", {{"config", "c"}, {"keepPrevious", false}});
  // Counts names that start with the prefix, as rfind from position 0 can match only there. The
  // second loop goes on with the same counter, so the final 1 belongs to the one save that asked
  // for a copy.
  std::size_t kept = 0;
  for (auto& e : fs::directory_iterator(profile("default")))
    kept += e.path().filename().string().rfind("config.json.unreadable-", 0) == 0;
  EXPECT_EQ(kept, 0u);

  EXPECT_EQ(ok("save_config", {{"config", "c2"}}), nullptr);  // nothing kept, nothing answered
  const json answer = ok("save_config", {{"config", "d"}, {"keepPrevious", true}});
  for (auto& e : fs::directory_iterator(profile("default")))
    if (e.path().filename().string().rfind("config.json.unreadable-", 0) == 0) {
      // The copy holds the text that "d" replaced, not the new one.
      EXPECT_EQ(read(e.path()), "c2");
      EXPECT_EQ(answer, e.path().string());  // the answer names the kept file
      ++kept;
    }
  EXPECT_EQ(kept, 1u);

  // A string is not taken as true: the call fails, the error names the argument, and the check
  // comes before the write, so "d" stays.
  auto bad = call("save_config", {{"config", "e"}, {"keepPrevious", "yes"}});
  ASSERT_TRUE(bad->error);
  EXPECT_NE(bad->error->find("keepPrevious"), std::string::npos) << *bad->error;
  EXPECT_EQ(ok("load_config"), "d");  // nothing written
}

// A save may name the profile its document was loaded for. If that is not the active one, the save
// is refused and neither profile's file changes; with a null or absent profile there is no such
// check and the active profile is written.
TEST_F(ProfileCommands, SaveRefusesADocumentOfAProfileNoLongerActive) {
  ok("create_profile", {{"name", "work"}});
  ok("save_config", {{"config", "old"}, {"profile", "default"}});
  ok("set_active_profile", {{"name", "work"}});
  auto stale = call("save_config", {{"config", "default's"}, {"profile", "default"}});
  ASSERT_TRUE(stale->error);
  EXPECT_EQ(*stale->error, "The configuration was loaded for profile 'default', which is no longer active.");
  EXPECT_EQ(ok("load_config"), "");
  EXPECT_EQ(read(profile("default") / "config.json"), "old");
  ok("save_config", {{"config", "work's"}, {"profile", "work"}});
  ok("save_config", {{"config", "work's, no profile"}, {"profile", nullptr}});
  EXPECT_EQ(ok("load_config"), "work's, no profile");
}

TEST_F(ProfileCommands, AHeldDocumentIsWrittenOnlyWhenNoSaveCarriedIt) {
  const fs::path file = profile("default") / "config.json";
  ok("save_config", {{"config", "v1"}});
  // The window's own write of what it handed over lands: nothing left to write.
  EXPECT_EQ(ok("hold_config", {{"config", "v2"}, {"profile", "default"}}), nullptr);
  EXPECT_EQ(read(file), "v1");  // held, not written
  ok("save_config", {{"config", "v2"}, {"profile", "default"}});
  // Changes the file outside the commands so that a needless write would show: if v2 were still
  // held, the next call would put it back over this text.
  put(file, "changed since");
  hm::profiles::write_held_config(app.held());
  EXPECT_EQ(read(file), "changed since");

  // A save of another text (an older write arriving late) does not carry it: written.
  ok("hold_config", {{"config", "v3"}});
  // The held text is v3 and this save carries v2, so v3 stays held and the next write replaces v2
  // with it.
  ok("save_config", {{"config", "v2"}});
  hm::profiles::write_held_config(app.held());
  EXPECT_EQ(read(file), "v3");
  hm::profiles::write_held_config(app.held());  // once only
  EXPECT_EQ(read(file), "v3");

  // An unreadable file it replaces is kept beside, as the window's own write would.
  put(file, "not json");
  // keepPrevious is held along with the document and takes effect at the later write, which moves
  // "not json" aside before v4 takes its place.
  ok("hold_config", {{"config", "v4"}, {"keepPrevious", true}});
  hm::profiles::write_held_config(app.held());
  EXPECT_EQ(read(file), "v4");
  std::vector<std::string> kept;
  for (auto& e : fs::directory_iterator(profile("default")))
    if (e.path().filename().string().rfind("config.json.unreadable-", 0) == 0) kept.push_back(read(e.path()));
  EXPECT_EQ(kept, std::vector<std::string>{"not json"});
}

TEST_F(ProfileCommands, AHeldDocumentNeverReachesAnotherProfile) {
  ok("create_profile", {{"name", "work"}});
  ok("save_config", {{"config", "default's"}});
  ok("hold_config", {{"config", "default's, later"}, {"profile", "default"}});
  ok("set_active_profile", {{"name", "work"}});
  ok("save_config", {{"config", "work's"}});
  // The held text belongs to default, but work is active by now. It is written to neither profile:
  // work keeps its own save and default keeps what was saved before the hold.
  hm::profiles::write_held_config(app.held());
  EXPECT_EQ(read(profile("work") / "config.json"), "work's");
  EXPECT_EQ(read(profile("default") / "config.json"), "default's");
  // Handed over for a profile that is no longer active: refused like its save.
  auto stale = call("hold_config", {{"config", "default's"}, {"profile", "default"}});
  ASSERT_TRUE(stale->error);
  EXPECT_EQ(*stale->error, "The configuration was loaded for profile 'default', which is no longer active.");
  // The refused hold must leave nothing behind, so this write changes nothing.
  hm::profiles::write_held_config(app.held());
  EXPECT_EQ(read(profile("work") / "config.json"), "work's");
}

TEST_F(ProfileCommands, ArgumentAndFileErrorsAreAnswered) {
  auto missing = call("save_config");
  ASSERT_TRUE(missing->error);
  // The error names the missing argument.
  EXPECT_NE(missing->error->find("config"), std::string::npos);
  auto payload = call("debug_log", {{"level", "info"}, {"scope", "s"}, {"message", "m"}, {"payload", 3}});
  ASSERT_TRUE(payload->error);
  EXPECT_NE(payload->error->find("payload"), std::string::npos);

  // A lone "{" is cut-off JSON, so the active profile cannot be told. Commands that need it fail
  // with the same text, whether they read the configuration, list shaders or ask for the profile.
  put(base / "active-profile.json", "{");
  auto broken = call("load_config");
  ASSERT_TRUE(broken->error);
  EXPECT_EQ(*call("list_custom_shaders")->error, *broken->error);
  EXPECT_EQ(*call("get_active_profile")->error, *broken->error);
}

}  // namespace
