/*
 * Checks how the JSON arguments of a call are read as typed values, and how the command table
 * routes a call to its handler and turns the outcome into one answer. The typed getters throw
 * ArgError naming the key and the command; dispatch turns that, or a CommandError from the
 * handler, into a rejection. For an unknown name dispatch returns false and answers nothing, which
 * leaves the reply to its caller.
 */
#include "host/command.h"

#include <gtest/gtest.h>

using hm::host::ArgError;
using hm::host::Call;
using nlohmann::json;

namespace {

Call make_call(std::string command, json args) {
  Call c;
  c.command = std::move(command);
  c.args = std::move(args);
  return c;
}

// Returns the message of an ArgError, or a marker when nothing is thrown. Another type of
// exception is not caught and fails the test, so the getters are also held to that type.
std::string arg_error(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ArgError& e) {
    return e.what();
  }
  return "<no error>";
}

}  // namespace

TEST(CallDecoding, UnsignedRanges) {
  struct Case {
    json value;
    bool u16_ok;
    bool u32_ok;
    std::string reason;  // substring of the error when not ok
  } cases[] = {
      {0, true, true, ""},
      {65535, true, true, ""},
      {65536, false, true, "invalid value: integer `65536`, expected u16"},
      {70000, false, true, "invalid value: integer `70000`, expected u16"},
      {4294967295u, false, true, ""},
      {4294967296ull, false, false, "invalid value: integer `4294967296`, expected u32"},
      {-1, false, false, "invalid value: integer `-1`, expected u"},
      {1.5, false, false, "invalid type: floating point `1.5`, expected u"},
      {"3", false, false, "invalid type: string \"3\", expected u"},
      {nullptr, false, false, "invalid type: null, expected u"},
      {true, false, false, "invalid type: boolean `true`, expected u"},
  };
  // Each value is read at both widths, so a value such as 65536 must fail as u16 and pass as u32.
  for (const auto& c : cases) {
    Call call = make_call("spawn_pty", json{{"cols", c.value}});
    std::string e16 = arg_error([&] { call.u16("cols"); });
    std::string e32 = arg_error([&] { call.u32("cols"); });
    EXPECT_EQ(e16 == "<no error>", c.u16_ok) << c.value.dump() << " " << e16;
    EXPECT_EQ(e32 == "<no error>", c.u32_ok) << c.value.dump() << " " << e32;
    if (!c.u16_ok) {
      EXPECT_NE(e16.find("invalid args `cols` for command `spawn_pty`"), std::string::npos) << e16;
    }
    // Picks the error to inspect: the u16 one if u32 accepts the value, otherwise the u32 one. So
    // 65536 is checked for "expected u16" and 4294967296 for "expected u32". Reasons ending in
    // "expected u" fit either width.
    const std::string& checked = c.u32_ok ? e16 : e32;
    if (!c.reason.empty()) {
      EXPECT_NE(checked.find(c.reason), std::string::npos) << checked;
    }
  }
}

TEST(CallDecoding, MissingKeyNamesKeyAndCommand) {
  Call call = make_call("resize_pty", json{{"id", 1}, {"cols", 80}});
  std::string e = arg_error([&] { call.u16("rows"); });
  EXPECT_NE(e.find("`rows`"), std::string::npos) << e;
  EXPECT_NE(e.find("`resize_pty`"), std::string::npos) << e;
  EXPECT_NE(e.find("missing required key rows"), std::string::npos) << e;
}

TEST(CallDecoding, TextBoolAndOptionals) {
  Call call = make_call("x", json{{"s", "hi"}, {"n", nullptr}, {"b", true}, {"i", 5}, {"extra", {1, 2}}});
  EXPECT_EQ(call.text("s"), "hi");
  // Null and an absent key both read as no value, but a value of the wrong type is still an error,
  // as the `i` case below shows.
  EXPECT_EQ(call.text_or_null("n"), std::nullopt);
  EXPECT_EQ(call.text_or_null("absent"), std::nullopt);
  EXPECT_EQ(call.text_or_null("s"), "hi");
  EXPECT_TRUE(call.boolean("b"));
  EXPECT_EQ(call.json_or_null("n"), std::nullopt);
  EXPECT_EQ(call.json_or_null("i"), json(5));
  EXPECT_NE(arg_error([&] { call.text("i"); }).find("invalid type: integer `5`, expected a string"), std::string::npos);
  EXPECT_NE(arg_error([&] { call.text_or_null("i"); }).find("expected a string"), std::string::npos);
  EXPECT_NE(arg_error([&] { call.boolean("s"); }).find("expected a boolean"), std::string::npos);
  EXPECT_NE(arg_error([&] { call.text("missing"); }).find("missing required key missing"), std::string::npos);
}

TEST(CallDecoding, BytesPayloadIsRefused) {
  Call call = make_call("write_to_pty", json::object());
  // The arguments are empty, so without this flag u32 would complain of a missing key and
  // json_or_null would just return nothing. The flag has to be checked before the key is looked
  // up.
  call.bytes_payload = true;
  std::string e = arg_error([&] { call.u32("id"); });
  EXPECT_NE(e.find("raw bytes payload"), std::string::npos) << e;
  EXPECT_NE(arg_error([&] { call.json_or_null("payload"); }).find("raw bytes payload"), std::string::npos);
}

namespace {
// Records each answer in order with its kind in front, so an unwanted second answer would appear
// as a second entry.
struct Answer : hm::host::Reply {
  std::vector<std::string> got;
  void resolve(json v) override { got.push_back("ok:" + v.dump()); }
  void reject(std::string e) override { got.push_back("err:" + e); }
};
}  // namespace

TEST(CommandTable, ExactNamesAndOneAnswer) {
  hm::host::CommandTable table;
  table.add_sync("spawn_pty", [](const Call& c) { return json(c.u16("cols")); });
  table.add_sync("fails", [](const Call&) -> json { throw hm::host::CommandError("PTY not found"); });

  for (std::string name : {"Spawn_pty", "spawn_pty ", "SPAWN_PTY", ""}) {
    auto reply = std::make_shared<Answer>();
    // Names are matched byte for byte: other case, a trailing space or an empty name finds no
    // handler, and no answer is sent.
    EXPECT_FALSE(table.dispatch(make_call(name, json::object()), hm::host::Responder(reply))) << name;
    EXPECT_TRUE(reply->got.empty());
  }
  // The name goes in unchanged, so its trailing space and the one in the sentence give two in a
  // row.
  EXPECT_EQ(hm::host::CommandTable::not_found_error("spawn_pty "), "command spawn_pty  not found");

  auto reply = std::make_shared<Answer>();
  // Kept in a variable so that the test can answer again after dispatch has done so; the rule of
  // one answer must hold across both uses.
  hm::host::Responder responder(reply);
  EXPECT_TRUE(table.dispatch(make_call("spawn_pty", json{{"cols", 80}, {"unused", "x"}}), responder));
  responder.fail("late");  // a second answer is dropped
  ASSERT_EQ(reply->got.size(), 1u);
  EXPECT_EQ(reply->got[0], "ok:80");

  auto bad = std::make_shared<Answer>();
  // The handler's own u16 read throws here, and the caller sees an ordinary rejection instead of
  // an exception.
  table.dispatch(make_call("spawn_pty", json{{"cols", 70000}}), hm::host::Responder(bad));
  ASSERT_EQ(bad->got.size(), 1u);
  EXPECT_NE(bad->got[0].find("err:invalid args `cols` for command `spawn_pty`"), std::string::npos);

  auto failed = std::make_shared<Answer>();
  table.dispatch(make_call("fails", json::object()), hm::host::Responder(failed));
  // at() throws if no answer came, where plain indexing would read past the end.
  EXPECT_EQ(failed->got.at(0), "err:PTY not found");
}
