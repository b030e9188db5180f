/*
 * Exercises the per-tab records a session keeps by terminal id. Output, input and spawn
 * registrations each create or update a record; the tests read it back through summary, output and
 * the sorted snapshot. Where no call sets a field, such as the title or the active flag, with_tabs
 * edits the record directly.
 */
#include "control_state/tab_records.h"

#include <gtest/gtest.h>

#include <string>

namespace hm::control {
namespace {

TEST(ControlSession, OutputForAnUnknownIdCreatesADefaultRecord) {
  ControlSession session;
  session.append_tab_output(7, "hello\r\n");
  auto s = session.summary(7);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->title, "PTY 7");
  EXPECT_EQ(s->tab_id, "");
  EXPECT_EQ(s->shell, "");
  EXPECT_EQ(s->stored_output_chars, 7u);
  EXPECT_FALSE(s->output_truncated);
  // Milliseconds since the Unix epoch; a clock counting from system start would give a far smaller
  // number.
  EXPECT_GT(s->last_updated_at_ms, 1'600'000'000'000u);
  EXPECT_EQ(session.output(7), "hello\r\n");
}

TEST(ControlSession, TruncationIsStickyAndCountsCharacters) {
  ControlSession session;
  // 199,990 + 10 characters fill the limit of 200,000 exactly, which does not yet count as
  // truncated.
  session.append_tab_output(1, std::string(199'990, 'a'));
  session.append_tab_output(1, "0123456789");
  EXPECT_EQ(session.summary(1)->stored_output_chars, 200'000u);
  EXPECT_FALSE(session.summary(1)->output_truncated);
  // Two bytes but one character, so exactly one "a" is dropped from the front and the count stays
  // at 200,000.
  session.append_tab_output(1, "\xC3\xA9");
  EXPECT_EQ(session.summary(1)->stored_output_chars, 200'000u);
  EXPECT_TRUE(session.summary(1)->output_truncated);
  session.append_tab_output(1, "x");
  EXPECT_TRUE(session.summary(1)->output_truncated);
  // A tail counted in bytes would be three bytes long and lose the "9".
  EXPECT_EQ(session.output_tail(1, 3), "9\xC3\xA9x");
}

// Each write replaces the one before; nothing is joined, and an empty write clears the field.
TEST(ControlSession, LastInputIsTheLatestWriteOnly) {
  ControlSession session;
  session.record_tab_input(3, "ab");
  session.record_tab_input(3, "cde\r");
  EXPECT_EQ(session.summary(3)->last_input, "cde\r");
  session.record_tab_input(3, "");
  EXPECT_EQ(session.summary(3)->last_input, "");
}

TEST(ControlSession, SpawnRegistrationKeepsTheShellOfABlankText) {
  ControlSession session;
  session.register_spawned_tab(4, "  /bin/bash  ");
  EXPECT_EQ(session.summary(4)->shell, "  /bin/bash  ");
  session.append_tab_output(4, "out");
  session.record_tab_input(4, "in");
  session.with_tabs([](ControlSession::TabMap& tabs) {
    // Set to zero so that the check below can tell that registering again renews the time, even
    // within the same millisecond.
    tabs.at(4).last_updated_at_ms = 0;
    tabs.at(4).tab_id = "tab-a";
  });
  // Registering a known id again changes only the shell and the time. A blank shell text leaves
  // the old shell in place, and tab id, input and output stay.
  session.register_spawned_tab(4, " \t ");
  auto s = session.summary(4);
  EXPECT_EQ(s->shell, "  /bin/bash  ");
  EXPECT_GT(s->last_updated_at_ms, 0u);
  EXPECT_EQ(s->tab_id, "tab-a");
  EXPECT_EQ(s->last_input, "in");
  EXPECT_EQ(session.output(4), "out");
  session.register_spawned_tab(4, "/bin/zsh");
  EXPECT_EQ(session.summary(4)->shell, "/bin/zsh");
  // Unicode white space is blank too.
  session.register_spawned_tab(4, "\xC2\xA0\xE3\x80\x80\xC2\x85");
  EXPECT_EQ(session.summary(4)->shell, "/bin/zsh");
  // A new record from a blank text keeps the text as given.
  session.register_spawned_tab(5, "");
  EXPECT_EQ(session.summary(5)->shell, "");
}

TEST(ControlSession, ListingOrderActiveThenTitleCaseInsensitiveThenId) {
  ControlSession session;
  // The ids are created out of order, so the expected order cannot come from insertion.
  for (uint32_t id : {5u, 9u, 2u, 4u, 6u}) session.append_tab_output(id, "x");
  session.with_tabs([](ControlSession::TabMap& tabs) {
    tabs.at(5).title = "beta";
    tabs.at(5).is_active = true;
    tabs.at(9).title = "Alpha";
    tabs.at(2).title = "alpha";
    tabs.at(4).title = "alph";  // a prefix comes first
    tabs.at(6).title = "_x";    // '_' (0x5F) sorts before 'a' but after 'A'..'Z' would if not lowered
  });
  std::vector<uint32_t> order;
  for (const auto& s : session.snapshot_session_tabs()) order.push_back(s.pty_id);
  // Active tab 5 leads although "beta" is last by title. Then come "_x", "alph" and the two titles
  // equal to "alpha" once folded, where the lower id 2 goes before 9.
  EXPECT_EQ(order, (std::vector<uint32_t>{5, 6, 4, 2, 9}));
}

TEST(ControlSession, RemoveOfAnAbsentIdDoesNothing) {
  ControlSession session;
  session.append_tab_output(1, "x");
  // Removing an unknown id must not create a record, unlike appending output to one.
  session.remove_session_tab(2);
  EXPECT_EQ(session.size(), 1u);
  session.remove_session_tab(1);
  EXPECT_EQ(session.size(), 0u);
  EXPECT_FALSE(session.summary(1));
}

TEST(ControlTabSummary, CompactJsonInKeyOrder) {
  ControlTabSummary s;
  s.tab_id = "t1";
  s.pty_id = 3;
  s.title = "PTY 3";
  s.shell = "/bin/sh";
  s.is_active = true;
  s.stored_output_chars = 12;
  s.output_truncated = false;
  s.last_input = "ls\r";
  s.last_updated_at_ms = 1700000000123;
  // Compared as text, not as parsed JSON, because the order of the keys and the lack of spaces are
  // part of the format. The carriage return must come out escaped.
  EXPECT_EQ(s.to_compact_json(),
            R"({"tabId":"t1","ptyId":3,"title":"PTY 3","shell":"/bin/sh","isActive":true,"storedOutputChars":12,)"
            R"("outputTruncated":false,"lastInput":"ls\r","lastUpdatedAtMs":1700000000123})");
}

}  // namespace
}  // namespace hm::control
