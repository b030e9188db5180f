// The control API against the real core: real shells on real PTYs, tabs made by the
// stand-in main window, records synced, the connection file under a temporary HOME.

#include <sys/stat.h>

#include "control_api/connection_file.h"
#include "test_support.h"

namespace hm::headless::test {
namespace {

// Follows tabs from the workspace through sync into the API's answers. The typed command holds
// "$((6*7))", so "headless-42" can come from the shell's own output but not from the echoed input.
TEST_F(HeadlessTest, TabsMadeByTheMainWindowAreListedWithTheirShellsAndOutput) {
  auto& main = host->main_window();
  auto build = main.create_tab("build", "/bin/bash");
  auto logs = main.create_tab("Logs", "/bin/sh");
  main.activate(build.tab_id);
  host->call("write_to_pty", {{"id", logs.pty_id}, {"data", "echo headless-$((6*7))\r"}});
  ASSERT_TRUE(wait_until([&] {
    auto out = host->control_state()->session.output(logs.pty_id);
    return out && out->find("headless-42") != std::string::npos;
  }));

  auto tabs = api_json("/v1/tabs")["tabs"];
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(tabs[0]["tabId"], build.tab_id);  // active first
  EXPECT_EQ(tabs[0]["title"], "build");
  EXPECT_EQ(tabs[0]["shell"], "/bin/bash");
  EXPECT_EQ(tabs[0]["isActive"], true);
  EXPECT_EQ(tabs[1]["title"], "Logs");
  EXPECT_EQ(tabs[1]["ptyId"], logs.pty_id);
  EXPECT_EQ(tabs[1]["isActive"], false);
  EXPECT_GT(tabs[1]["storedOutputChars"].get<int>(), 10);
  EXPECT_EQ(tabs[1]["lastInput"], "echo headless-$((6*7))\r");

  auto status = api_json("/v1/status");
  EXPECT_EQ(status["connectedTabs"], 2);
  EXPECT_EQ(status["baseUrl"], host->server().base_url);
  EXPECT_EQ(status["infoPath"], (home.path / ".harrowmint" / "control-api.json").string());

  // The telemetry reached the main window.
  ASSERT_TRUE(wait_until([&] { return main.telemetry().size() == 2; }));
  // Two requests have been made so far, tabs and then status, and their events arrive in that
  // order.
  EXPECT_EQ(main.telemetry()[0]["name"], "control_cli_tabs");
  EXPECT_EQ(main.telemetry()[0]["props"]["tabCount"], 2);

  // Renaming and closing reach the records too.
  main.rename_tab(logs.tab_id, "tail");
  // Needs no wait, because rename_tab returns after its sync has been answered. The tab is second
  // while "build" is active.
  EXPECT_EQ(api_json("/v1/tabs")["tabs"][1]["title"], "tail");
  main.close_tab(build.tab_id);
  ASSERT_TRUE(wait_until([&] { return api_json("/v1/tabs")["tabs"].size() == 1; }));
}

TEST_F(HeadlessTest, ConnectionFileLivesUnderHomeAndGoesAtExit) {
  const auto file = home.path / ".harrowmint" / "control-api.json";
  struct stat st {};
  ASSERT_EQ(::stat((home.path / ".harrowmint").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700);
  // lstat does not follow links, so the mode checked is that of the entry itself.
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);
  // std::get throws if parsing gave an error instead, which fails the test.
  auto info = std::get<hm::control_api::ControlConnectionInfo>(hm::control_api::parse_connection_info(file));
  EXPECT_EQ(info.auth_token, host->control_state()->auth_token());

  // The same command answers or throws depending on the window label it is called with.
  auto details = host->call("get_control_connection_info", nlohmann::json::object(), "settings");
  EXPECT_EQ(details["authToken"], info.auth_token);
  EXPECT_THROW(host->call("get_control_connection_info", nlohmann::json::object(), "assistant"), std::runtime_error);

  // Called by hand so that the removal can be seen while the temporary home exists; the
  // destructor's own call then does nothing.
  host->exit();
  EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace hm::headless::test
