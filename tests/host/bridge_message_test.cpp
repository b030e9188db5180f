/*
 * Pins down how the JSON text of a bridge message is decoded into a command call, and the exact
 * error for each kind of refusal. decode_bridge_message yields either a message or an error; the
 * key `k` is reported separately, so it can be present even when the call is refused. Size and
 * nesting depth are limited as well, and both limits are tested right at their edge.
 */
#include "host/bridge_message.h"

#include <gtest/gtest.h>

#include <string>

namespace hm::host {
namespace {

TEST(BridgeMessage, ReadsTheTwoFormsOfACall) {
  auto call = decode_bridge_message(R"({"c":"pty_write","a":{"id":3,"data":"ls\r"},"k":"abc"})");
  ASSERT_TRUE(call.message) << call.error;
  EXPECT_EQ(call.key, "abc");
  EXPECT_EQ(call.message->command, "pty_write");
  EXPECT_EQ(call.message->args, nlohmann::json({{"id", 3}, {"data", "ls\r"}}));
  EXPECT_FALSE(call.message->bytes_payload);

  auto bytes = decode_bridge_message(R"({"c":"upload","bytes":true,"k":"abc"})");
  ASSERT_TRUE(bytes.message) << bytes.error;
  EXPECT_TRUE(bytes.message->bytes_payload);
  // Without `a` the arguments are an empty object, not null, so they can be read the same way in
  // both forms.
  EXPECT_EQ(bytes.message->args, nlohmann::json::object());

  auto bare = decode_bridge_message(R"({"c":"list_profiles","bytes":false})");
  ASSERT_TRUE(bare.message);
  EXPECT_FALSE(bare.key);
  EXPECT_EQ(bare.message->args, nlohmann::json::object());
}

TEST(BridgeMessage, RefusesEveryMalformedCallWithItsReason) {
  struct Case {
    std::string text;
    std::string error;
    // Whether the key is reported despite the refusal. It is once `k` itself has been accepted, so
    // faults in `c`, `bytes` or `a` still leave it readable, whatever the order of the fields in
    // the text.
    bool key_read;
  };
  // One level past the limit and properly closed, so depth is the only thing wrong with it.
  const std::string deep = std::string(kMaxBridgeMessageDepth + 1, '[') + std::string(kMaxBridgeMessageDepth + 1, ']');
  // Here `k` is valid and comes before the deep part, yet no key is expected: excess depth refuses
  // the text before its fields are read.
  const std::string deep_args = R"({"c":"x","k":"abc","a":{"p":)" + std::string(200, '[') + std::string(200, ']') + "}}";
  const Case cases[] = {
      {"", "not JSON", false},
      {"{\"c\":\"x\"", "not JSON", false},
      {"{\"c\":\"x\"} trailing", "not JSON", false},
      {"\xff\xfe", "not JSON", false},
      {"[1,2]", "not an object", false},
      {"\"text\"", "not an object", false},
      {"null", "not an object", false},
      {R"({"c":"x","k":7})", "`k` must be a text", false},
      {R"({"a":{},"k":"abc"})", "missing `c`", true},
      {R"({"c":null,"k":"abc"})", "`c` must be a text", true},
      {R"({"c":["x"],"k":"abc"})", "`c` must be a text", true},
      {R"({"c":"x","bytes":"yes","k":"abc"})", "`bytes` must be true or false", true},
      {R"({"c":"x","bytes":1,"k":"abc"})", "`bytes` must be true or false", true},
      {R"({"c":"x","a":[1],"k":"abc"})", "`a` must be an object", true},
      {R"({"c":"x","a":"args","k":"abc"})", "`a` must be an object", true},
      {R"({"c":"x","a":null,"k":"abc"})", "`a` must be an object", true},
      {deep, "nested too deeply", false},
      {deep_args, "nested too deeply", false},
  };
  for (const auto& c : cases) {
    auto out = decode_bridge_message(c.text);
    EXPECT_FALSE(out.message) << c.text.substr(0, 60);
    EXPECT_EQ(out.error, "invalid bridge message: " + c.error) << c.text.substr(0, 60);
    EXPECT_EQ(out.key.has_value(), c.key_read) << c.text.substr(0, 60);
  }
}

TEST(BridgeMessage, SizeAndDepthLimitsAreExact) {
  // Brackets inside strings do not count; 128 levels pass.
  auto strings = decode_bridge_message(R"({"c":"x","a":{"t":")" + std::string(1000, '[') + R"("}})");
  EXPECT_TRUE(strings.message) << strings.error;
  // The outer object and `a` use two levels, so 126 brackets bring the total to exactly 128.
  std::string ok_depth = R"({"c":"x","a":{"v":)" + std::string(kMaxBridgeMessageDepth - 2, '[') +
                         std::string(kMaxBridgeMessageDepth - 2, ']') + "}}";
  EXPECT_TRUE(decode_bridge_message(ok_depth).message);

  std::string big = R"({"c":"x","a":{"data":")";
  // The 3 stands for the closing quote and two braces added next, which brings the text to exactly
  // the limit.
  big += std::string(kMaxBridgeMessageBytes - big.size() - 3, 'x');
  big += "\"}}";
  ASSERT_EQ(big.size(), kMaxBridgeMessageBytes);
  EXPECT_TRUE(decode_bridge_message(big).message);
  // Inserted before those three closing characters, so the text remains valid JSON and is refused
  // for its size alone.
  big.insert(big.size() - 3, 1, 'x');
  auto huge = decode_bridge_message(big);
  EXPECT_FALSE(huge.message);
  EXPECT_EQ(huge.error, "invalid bridge message: larger than 32 MiB");
}

}  // namespace
}  // namespace hm::host
