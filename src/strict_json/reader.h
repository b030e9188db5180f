#pragma once
// The pull reader under the record readers: walks JSON text byte by byte, knows the line and
// column where it stands, and fails with the same texts, at the same places, as the serde_json
// reader does. Record, array and scalar readers (strict_json.h) drive it; most code never needs
// it directly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "strict_json/error.h"

namespace hm::strict_json {

// Syntax and end-of-input failures of the reader.
enum class Code {
  eof_while_parsing_list,
  eof_while_parsing_object,
  eof_while_parsing_string,
  eof_while_parsing_value,
  expected_colon,
  expected_list_comma_or_end,
  expected_object_comma_or_end,
  expected_some_ident,
  expected_some_value,
  invalid_escape,
  invalid_number,
  number_out_of_range,
  invalid_unicode_code_point,
  control_character_while_parsing_string,
  key_must_be_a_string,
  lone_leading_surrogate_in_hex_escape,
  trailing_comma,
  trailing_characters,
  unexpected_end_of_hex_escape,
  recursion_limit_exceeded,
};

std::string_view code_message(Code code);
Category code_category(Code code);

namespace detail {

// Thrown inside the readers; the entry points turn it into Result.
struct Failure {
  Error error;
};

[[noreturn]] void throw_data(std::string message);  // data error without a position yet

}  // namespace detail

// A number as the reader found it.
struct Number {
  enum Kind { u64, i64, f64 } kind = u64;
  uint64_t u = 0;
  int64_t i = 0;
  double f = 0;
};

// serde's words for what was found: "integer `5`", "floating point `1.5`", "string \"x\"".
std::string describe_number(const Number& n);
std::string describe_string(std::string_view s);
// A double as Rust's Display writes it: shortest round-trip digits, never an exponent.
std::string format_double(double value);

class Parser {
 public:
  explicit Parser(std::string_view text, int depth_limit = 128);

  // Next byte that is not white space, or -1 at the end; the byte is not consumed.
  int parse_whitespace() {
    while (pos_ < len_) {
      unsigned char c = data_[pos_];
      if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
        ++pos_;
      } else {
        return c;
      }
    }
    return -1;
  }
  int peek() const { return pos_ < len_ ? data_[pos_] : -1; }
  int peek_or_null() const { return pos_ < len_ ? data_[pos_] : 0; }
  void eat_char() { ++pos_; }
  int next_char() { return pos_ < len_ ? data_[pos_++] : -1; }
  size_t offset() const { return pos_; }
  void set_offset(size_t pos) { pos_ = pos; }
  std::string_view text() const { return std::string_view(reinterpret_cast<const char*>(data_), len_); }

  // Failures at the current place (error) or at the byte being looked at (peek_error).
  [[noreturn]] void error(Code code) const;
  [[noreturn]] void peek_error(Code code) const;
  // Gives an error that has no place yet the current one.
  void fix_position(Error& error) const;
  Error positioned(std::string message, Category category = Category::data) const;

  // Nesting: entering '[' or '{' (the byte is consumed); fails past the depth limit.
  void enter_nested() {
    if (--remaining_depth_ == 0) peek_error(Code::recursion_limit_exceeded);
    ++pos_;
  }
  void leave_nested() { ++remaining_depth_; }
  int remaining_depth() const { return remaining_depth_; }
  void set_remaining_depth(int d) { remaining_depth_ = d; }

  // Literal rest after its first byte ("ull", "rue", "alse").
  void parse_ident(const char* rest);
  // After the opening quote: the string's text into scratch (returned view is valid until the
  // next string is read).
  std::string_view parse_str();
  // The same, straight into `out` (replacing its content).
  void parse_str_into(std::string& out);
  // A number whose first byte ('-' or a digit) has not been consumed.
  Number parse_number_value();
  // Skips one value (any shape, any depth) with the skip rules of unknown members.
  void ignore_value();

  // After a list or an object: the closing bracket (fails on more members).
  void end_seq();
  void end_map();
  // The same steps when an error is already on its way: moves on as end_seq/end_map would.
  void end_seq_quiet();
  void end_map_quiet();
  // ':' between a key and its value.
  void parse_object_colon();
  // The found value for an "invalid type" message; throws the data error (no position yet) or a
  // syntax error met while reading the value.
  [[noreturn]] void invalid_type(std::string_view expected);
  // After the top-level value: only white space may follow.
  void end();

  Position position_of(size_t index) const;

 private:
  Number parse_integer(bool positive);
  Number parse_number_tail(bool positive, uint64_t significand);
  double parse_long_integer(bool positive, uint64_t significand);
  double parse_decimal(bool positive, uint64_t significand, int32_t exponent);
  double parse_decimal_overflow(bool positive, uint64_t significand, int32_t exponent);
  double parse_exponent(bool positive, uint64_t significand, int32_t starting_exp);
  double parse_exponent_overflow(bool positive, bool zero_significand, bool positive_exp);
  double f64_from_parts(bool positive, uint64_t significand, int32_t exponent);
  void ignore_integer();
  void ignore_decimal();
  void ignore_exponent();
  void ignore_str();
  uint16_t decode_hex_escape();
  void parse_escape();
  std::string_view parse_str_impl(std::string& buf);

  const unsigned char* data_;
  size_t len_;
  size_t pos_ = 0;
  int remaining_depth_;
  std::string scratch_;
  std::string* escape_target_ = &scratch_;
  std::vector<unsigned char> frames_;
};

}  // namespace hm::strict_json
