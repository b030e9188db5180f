#pragma once
// The failure of a strict JSON read and the Result that carries a value or such a failure.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hm::strict_json {

// syntax: malformed JSON, characters after the value; eof: the text ended too early;
// data: well-formed JSON of the wrong shape (type, value, missing or repeated key, variant).
enum class Category { syntax, eof, data };

struct Position {
  size_t line = 0;    // 1-based; 0 when the error has no place (read from a parsed value)
  size_t column = 0;  // bytes since the last newline
};

// One step of the way to the member in error.
struct PathSegment {
  enum Kind { key, index, unknown } kind = key;
  std::string name;  // the key (kind key)
  size_t at = 0;     // the list index (kind index)
};

struct Error {
  Category category = Category::data;
  std::string message;  // e.g. "missing field `key`", without the place
  Position position;
  std::vector<PathSegment> path;  // outermost first; empty at the top level

  bool has_position() const { return position.line != 0; }
  // The reader's text: the message, then " at line L column C" when it has a place.
  std::string text() const;
  // The member path: "names[1]", "a.b", "[2].title"; empty when the error is at the top level
  // (or only in unnamed places).
  std::string path_text() const;
  // "path: text" when there is a path, else text().
  std::string text_with_path() const;
};

// Thrown by Result::value() on a failed read; what() is Error::text().
class ReadError : public std::runtime_error {
 public:
  explicit ReadError(Error error) : std::runtime_error(error.text()), error_(std::move(error)) {}
  const Error& error() const { return error_; }

 private:
  Error error_;
};

template <typename T>
class Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    if (!ok()) throw ReadError(std::get<1>(v_));
    return std::get<0>(v_);
  }
  const T& value() const& {
    if (!ok()) throw ReadError(std::get<1>(v_));
    return std::get<0>(v_);
  }
  T&& value() && {
    if (!ok()) throw ReadError(std::get<1>(v_));
    return std::move(std::get<0>(v_));
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  // Only on failure.
  const Error& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, Error> v_;
};

}  // namespace hm::strict_json
