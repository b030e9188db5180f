// What the recorded table does not show: the Result and exception surface, member paths as the
// control API prints them, defaults of optional members, inputs far deeper than the limit, and
// bytes the table cannot carry.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "fixture_types.h"

namespace {

namespace sj = hm::strict_json;
using fixture::json;

TEST(StrictJson, ValueThrowsReadErrorWithTheReaderText) {
  auto r = sj::read(fixture::key_type(), "{}");
  ASSERT_FALSE(r);
  // Column 2 is the closing brace: the reader knows that a member is missing only once the object
  // ends.
  EXPECT_EQ(r.error().text(), "missing field `key` at line 1 column 2");
  try {
    (void)r.value();
    // Reached only if value() returned, which would mean that the exception was not thrown.
    FAIL() << "value() of a failed read must throw";
  } catch (const sj::ReadError& e) {
    EXPECT_STREQ(e.what(), "missing field `key` at line 1 column 2");
    EXPECT_EQ(e.error().category, sj::Category::data);
  }
  EXPECT_EQ(sj::read(fixture::key_type(), R"({"key":"Enter"})").value().key, "Enter");
}

// The columns can be counted in the inputs. In the first, the 2 that should be a string is
// character 15; in the second, the closing quote of "Grid" is character 27. A missing member and
// trailing text belong to the root, so their messages have no path in front.
TEST(StrictJson, TextWithPathNamesTheMemberInError) {
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {R"({"names":["a",2],"layout":"grid"})", "names[1]: invalid type: integer `2`, expected a string at line 1 column 15"},
      {R"({"names":[],"layout":"Grid"})",
       "layout: unknown variant `Grid`, expected one of `horizontal`, `vertical`, `grid` at line 1 column 27"},
      {R"({"names":[]})", "missing field `layout` at line 1 column 12"},
      {"{\"names\":[],\"layout\":\"grid\"} x", "trailing characters at line 1 column 30"},
  };
  for (const auto& c : cases) {
    auto r = sj::read(fixture::open_layout_type(), c.input);
    ASSERT_FALSE(r) << c.input;
    EXPECT_EQ(r.error().text_with_path(), c.expected) << c.input;
  }
  auto v = sj::from_value(fixture::sync_type(), json::parse(R"({"tabs":[{"tabId":"a","ptyId":-1,"title":"t","shell":"s"}]})"));
  ASSERT_FALSE(v);
  // from_value works on a parsed value with no text behind it, so the error has a member path but
  // no line and column.
  EXPECT_FALSE(v.error().has_position());
  EXPECT_EQ(v.error().text_with_path(), "tabs[0].ptyId: invalid value: integer `-1`, expected u32");
}

TEST(StrictJson, DefaultsOfOptionalMembersAndFromValueOfRecords) {
  struct S {
    std::optional<uint64_t> limit;
    std::vector<std::string> tags;
  };
  // The given defaults differ from those of the C++ types, an empty optional and an empty vector,
  // so a default that was not applied would show.
  static const sj::Type<S> type = sj::record<S>("S")
                                      .field_or("limit", &S::limit, std::optional<uint64_t>(5))
                                      .field_or("tags", &S::tags, std::vector<std::string>{"x"});
  auto missing = sj::read(type, "{}").value();
  EXPECT_EQ(missing.limit, 5u);
  EXPECT_EQ(missing.tags, std::vector<std::string>{"x"});
  // An explicit null is a value, not an absence: it empties limit and does not bring back the
  // default 5.
  auto null_limit = sj::read(type, R"({"limit":null,"tags":[]})").value();
  EXPECT_FALSE(null_limit.limit.has_value());
  EXPECT_TRUE(null_limit.tags.empty());
  auto short_array = sj::read(type, "[7]").value();  // a short array form takes the defaults
  // Array items go to members in declaration order, so 7 lands in limit and tags, for which no
  // item is left, takes its default.
  EXPECT_EQ(short_array.limit, 7u);
  EXPECT_EQ(short_array.tags, std::vector<std::string>{"x"});
  // The array form works for parsed values too; with no items, both members get their defaults.
  EXPECT_EQ(sj::from_value(type, json::parse("[]")).value().limit, 5u);
}

TEST(StrictJson, FarDeeperThanTheLimitFailsWithoutExhaustingTheStack) {
  // Deep enough that a reader using one stack frame per level would be likely to overflow the
  // stack.
  const size_t depth = 200000;
  std::string arrays = std::string(depth, '[') + std::string(depth, ']');
  auto any = sj::parse(arrays);
  ASSERT_FALSE(any);
  // The 128th opening bracket is the one refused, so 127 levels are accepted.
  EXPECT_EQ(any.error().text(), "recursion limit exceeded at line 1 column 128");
  // An unknown member is skipped whatever its depth, as the reference reader does.
  auto send = sj::read(fixture::send_type(), "{\"text\":\"ls\",\"x\":" + arrays + "}");
  ASSERT_TRUE(send) << send.error().text();
  EXPECT_EQ(send->text, "ls");
  // Unclosed: the skip reports the end of the text, not a crash.
  auto open = sj::read(fixture::send_type(), "{\"x\":" + std::string(depth, '{'));
  ASSERT_FALSE(open);
  EXPECT_EQ(open.error().category, sj::Category::syntax);
  // Character 6 opens the value of x and character 7 is another brace where a key is due, so the
  // read stops there and the remaining braces are not examined.
  EXPECT_EQ(open.error().text(), "key must be a string at line 1 column 7");
  auto records = sj::read(fixture::nested_type(), "{\"a\":{\"b\":{\"c\":1},\"list\":" + arrays + "}}");
  ASSERT_FALSE(records);
  // The brackets at columns 26 and 27 open list and list[0]. The third stands where a u16 should
  // be, so the type error ends the read before depth matters, and the column given is that of the
  // last bracket accepted.
  EXPECT_EQ(records.error().text_with_path(), "a.list[0][0]: invalid type: sequence, expected u16 at line 1 column 27");
}

TEST(StrictJson, BytesTheTableCannotCarry) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte, which a plain C string would lose. The object is 11
  // characters long, so the zero byte is character 12 and counts as trailing text, not as the end
  // of input.
  auto nul_after = sj::read(fixture::key_type(), "{\"key\":\"a\"}\0"s);
  ASSERT_FALSE(nul_after);
  EXPECT_EQ(nul_after.error().text(), "trailing characters at line 1 column 12");
  auto nul_inside = sj::read(fixture::key_type(), "{\"key\":\"a\0b\"}"s);
  ASSERT_FALSE(nul_inside);
  // A raw zero byte within a string is refused at its own column, 10; the next check shows that
  // the escaped form is accepted.
  EXPECT_EQ(nul_inside.error().text(), "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 10");
  auto escaped_nul = sj::read(fixture::key_type(), R"({"key":"a\u0000b"})").value();
  EXPECT_EQ(escaped_nul.key, "a\0b"s);
}

// The threads share the one static type from sync_type(). If this test runs alone they also race
// to build it, and C++ guarantees that a local static is initialised once.
TEST(StrictJson, SharedTypesReadFromManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop changes it while earlier threads are running. The
    // counter is shared by reference and therefore atomic.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        std::string body = R"({"tabs":[{"tabId":"t)" + std::to_string(t) + R"(","ptyId":)" + std::to_string(i) +
                           R"(,"title":"x","shell":"sh"}],"activeTabId":null})";
        auto r = sj::read(fixture::sync_type(), body);
        // Comparing pty_id with i shows that a thread got the result of its own text and not that
        // of another thread.
        if (r && r->tabs.size() == 1 && r->tabs[0].pty_id == static_cast<uint32_t>(i)) ++good;
      }
    });
  }
  // Joining comes before the count is read and before the captured locals go away. Four threads
  // with 500 good reads each make 2000.
  for (auto& th : threads) th.join();
  EXPECT_EQ(good.load(), 2000);
}

}  // namespace
