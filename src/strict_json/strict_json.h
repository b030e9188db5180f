#pragma once
// Strict JSON record reader.
//
// Records are declared once, as data, and read either from JSON text (with the place of the error,
// " at line L column C") or from an already parsed nlohmann::json value (no place). The failure
// texts are the ones serde_json and serde's derived readers give, so stored files, control
// request bodies and command arguments all report the same words.
//
// Declaring a record (member types are deduced for std::string, bool, uint16_t, uint32_t,
// uint64_t, int64_t, float, double, nlohmann::json, std::optional<X> and std::vector<X> of those;
// nested records, enums and untagged unions are passed as the third argument):
//
//   struct TabItem { std::string tab_id; uint32_t pty_id = 0; std::string title; };
//   struct SyncPayload { std::vector<TabItem> tabs; std::optional<std::string> active_tab_id; };
//
//   namespace sj = hm::strict_json;
//   const sj::Type<TabItem>& tab_item_type() {
//     static const sj::Type<TabItem> t = sj::record<TabItem>("TabItem")  // "struct TabItem"
//         .field("tabId", &TabItem::tab_id)        // required
//         .field("ptyId", &TabItem::pty_id)        // u32: range-checked, no fraction/exponent
//         .field("title", &TabItem::title);
//     return t;
//   }
//   const sj::Type<SyncPayload>& sync_payload_type() {
//     static const sj::Type<SyncPayload> t = sj::record<SyncPayload>("SyncPayload")
//         .field("tabs", &SyncPayload::tabs, sj::array(tab_item_type()))
//         .field("activeTabId", &SyncPayload::active_tab_id);  // optional: missing or null
//     return t;
//   }
//
//   sj::Result<SyncPayload> r = sj::read(sync_payload_type(), text);      // from text
//   sj::Result<SyncPayload> v = sj::from_value(sync_payload_type(), json);  // from nlohmann::json
//   if (!r) use(r.error().text());            // "missing field `tabs` at line 1 column 2"
//   SyncPayload p = sj::read(sync_payload_type(), text).value();  // or: throws sj::ReadError
//
// Members:
//   .field(key, &S::m [, type])                 required; std::optional<X> members may be
//                                               missing or null (absent) in the object form
//   .field_or(key, &S::m, default [, type])     missing key gives the default (null is a type
//                                               error unless the member is optional)
// Rules (serde's): keys match exactly; unknown keys are skipped whatever their value; a key given
// twice is "duplicate field `k`"; the first missing required member in declared order is
// "missing field `k`"; a record given as a JSON array is read member by member in declared order
// ("invalid length N, expected struct S with M elements" when short, defaults fill a short tail
// only for field_or members); the 128th level of nested lists/objects is "recursion limit
// exceeded" (unknown members are skipped at any depth); after the top-level value only white space
// may follow ("trailing characters"). Records must be default-constructible.
// From a parsed value, object keys are visited in the value's (sorted) order, so when several
// members are wrong the one reported may differ from the text read; a longer array form is
// "invalid length N, expected fewer elements in array" there.
//
// Types: u16(), u32(), u64(), i64(), f32(), f64(), boolean(), string(), any() (a nlohmann::json
// value, duplicate keys: the last wins), optional(t), array(t), record<S>(name),
// enumeration<E>(name, {{"a", E::a}, ...}) (a string, or an object {"a": null};
// "unknown variant `x`, expected one of `a`, `b`, `c`"), and
// untagged<std::variant<A, B>>(name, type_a, type_b) (first alternative that reads wins, else
// "data did not match any variant of untagged enum Name"). sj::parse(text) reads any JSON value
// with the same rules and texts (Result<nlohmann::json>).
//
// Errors (error.h): Error{category (syntax / eof / data), message, position (line 0 = none), path}.
//   text()            the reader's own text: message + " at line L column C" when placed
//   path_text()       "names[1]", "a.b", "[0].title" ("" at the top level)
//   text_with_path()  "names[1]: " + text() when there is a path
// Request readers that must name the member in error use text_with_path(); file readers and
// command arguments use text().

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "strict_json/error.h"
#include "strict_json/reader.h"

namespace hm::strict_json {

namespace detail {

template <typename T>
struct TypeImpl {
  virtual ~TypeImpl() = default;
  // serde's "expected" words for this type ("a string", "u32", "struct Name").
  virtual std::string expected() const = 0;
  // Reads one value from the text (white space before it is skipped).
  virtual void read(Parser& p, T& out) const = 0;
  // Reads one value from a parsed value.
  virtual void from_value(const nlohmann::json& v, T& out) const = 0;
  // A missing key in the object form: fills `out` and returns true when the type allows it.
  virtual bool fill_missing(T& /*out*/) const { return false; }
};

// Adds a path step to an error on its way out.
inline void push_front(Error& e, PathSegment seg) { e.path.insert(e.path.begin(), std::move(seg)); }
inline PathSegment key_segment(std::string_view key) { return {PathSegment::key, std::string(key), 0}; }
inline PathSegment index_segment(size_t i) { return {PathSegment::index, {}, i}; }
inline PathSegment unknown_segment() { return {PathSegment::unknown, {}, 0}; }

// serde's words for a parsed value ("null", "boolean `true`", "map", "sequence" ...).
std::string describe_value(const nlohmann::json& v);
[[noreturn]] void invalid_type_value(const nlohmann::json& v, std::string_view expected);

}  // namespace detail

// A reader of T values. Cheap to copy (shared, immutable once built).
template <typename T>
class Type {
 public:
  using value_type = T;
  Type() = default;
  explicit Type(std::shared_ptr<const detail::TypeImpl<T>> impl) : impl_(std::move(impl)) {}
  const detail::TypeImpl<T>& impl() const { return *impl_; }
  std::string expected() const { return impl_->expected(); }

 protected:
  std::shared_ptr<const detail::TypeImpl<T>> impl_;
};

// ---------------------------------------------------------------------------------------------
// Scalars

Type<uint16_t> u16();
Type<uint32_t> u32();
Type<uint64_t> u64();
Type<int64_t> i64();
Type<float> f32();
Type<double> f64();
Type<bool> boolean();
Type<std::string> string();
Type<nlohmann::json> any();

// ---------------------------------------------------------------------------------------------
// Optional and arrays

namespace detail {

// Steps to the next element of a list: false at the closing bracket (not consumed).
inline bool next_element(Parser& p, bool& first) {
  int c = p.parse_whitespace();
  if (c == ']') return false;
  if (c == ',' && !first) {
    p.eat_char();
    c = p.parse_whitespace();
  } else if (c == -1) {
    p.peek_error(Code::eof_while_parsing_list);
  } else if (first) {
    first = false;
  } else {
    p.peek_error(Code::expected_list_comma_or_end);
  }
  if (c == ']') p.peek_error(Code::trailing_comma);
  if (c == -1) p.peek_error(Code::eof_while_parsing_value);
  return true;
}

template <typename T>
struct OptionalImpl final : TypeImpl<std::optional<T>> {
  Type<T> inner;
  explicit OptionalImpl(Type<T> t) : inner(std::move(t)) {}
  std::string expected() const override { return inner.expected(); }
  void read(Parser& p, std::optional<T>& out) const override {
    if (p.parse_whitespace() == 'n') {
      p.eat_char();
      p.parse_ident("ull");
      out.reset();
      return;
    }
    inner.impl().read(p, out.emplace());
  }
  void from_value(const nlohmann::json& v, std::optional<T>& out) const override {
    if (v.is_null()) {
      out.reset();
      return;
    }
    inner.impl().from_value(v, out.emplace());
  }
  bool fill_missing(std::optional<T>& out) const override {
    out.reset();
    return true;
  }
};

template <typename T>
struct ArrayImpl final : TypeImpl<std::vector<T>> {
  Type<T> item;
  explicit ArrayImpl(Type<T> t) : item(std::move(t)) {}
  std::string expected() const override { return "a sequence"; }

  void read(Parser& p, std::vector<T>& out) const override {
    out.clear();
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      if (c != '[') p.invalid_type(expected());
      p.enter_nested();
      try {
        bool first = true;
        for (size_t index = 0;; ++index) {
          if (!next_element(p, first)) break;
          try {
            item.impl().read(p, out.emplace_back());
          } catch (Failure& f) {
            push_front(f.error, index_segment(index));
            throw;
          }
        }
      } catch (Failure&) {
        p.leave_nested();
        p.end_seq_quiet();
        throw;
      }
      p.leave_nested();
      p.end_seq();
    } catch (Failure& f) {
      p.fix_position(f.error);
      throw;
    }
  }

  void from_value(const nlohmann::json& v, std::vector<T>& out) const override {
    out.clear();
    if (!v.is_array()) invalid_type_value(v, expected());
    out.reserve(v.size());
    size_t index = 0;
    for (const auto& element : v) {
      try {
        item.impl().from_value(element, out.emplace_back());
      } catch (Failure& f) {
        push_front(f.error, index_segment(index));
        throw;
      }
      ++index;
    }
  }
};

}  // namespace detail

template <typename T>
Type<std::optional<T>> optional(Type<T> inner) {
  return Type<std::optional<T>>(std::make_shared<detail::OptionalImpl<T>>(std::move(inner)));
}

template <typename T>
Type<std::vector<T>> array(Type<T> item) {
  return Type<std::vector<T>>(std::make_shared<detail::ArrayImpl<T>>(std::move(item)));
}

// The type a member of C++ type M gets when none is given.
template <typename M>
Type<M> default_type();

namespace detail {
template <typename M>
struct DefaultType {
  static_assert(sizeof(M) == 0, "give the member's type as the third argument");
};
template <> struct DefaultType<std::string> { static Type<std::string> get() { return string(); } };
template <> struct DefaultType<bool> { static Type<bool> get() { return boolean(); } };
template <> struct DefaultType<uint16_t> { static Type<uint16_t> get() { return u16(); } };
template <> struct DefaultType<uint32_t> { static Type<uint32_t> get() { return u32(); } };
template <> struct DefaultType<uint64_t> { static Type<uint64_t> get() { return u64(); } };
template <> struct DefaultType<int64_t> { static Type<int64_t> get() { return i64(); } };
template <> struct DefaultType<float> { static Type<float> get() { return f32(); } };
template <> struct DefaultType<double> { static Type<double> get() { return f64(); } };
template <> struct DefaultType<nlohmann::json> { static Type<nlohmann::json> get() { return any(); } };
template <typename X>
struct DefaultType<std::optional<X>> {
  static Type<std::optional<X>> get() { return optional(DefaultType<X>::get()); }
};
template <typename X>
struct DefaultType<std::vector<X>> {
  static Type<std::vector<X>> get() { return array(DefaultType<X>::get()); }
};
}  // namespace detail

template <typename M>
Type<M> default_type() {
  return detail::DefaultType<M>::get();
}

// ---------------------------------------------------------------------------------------------
// Records

namespace detail {

template <typename S>
struct FieldBase {
  std::string key;
  bool has_default = false;
  virtual ~FieldBase() = default;
  virtual void read(Parser& p, S& s) const = 0;
  virtual void from_value(const nlohmann::json& v, S& s) const = 0;
  // Missing in the object form: default, optional's absence, or false ("missing field").
  virtual bool fill_missing(S& s) const = 0;
  // Missing at the end of the array form: only a default.
  virtual void fill_default(S& s) const = 0;
};

template <typename S, typename M>
struct Field final : FieldBase<S> {
  M S::*member;
  Type<M> type;
  std::optional<M> default_value;
  void read(Parser& p, S& s) const override { type.impl().read(p, s.*member); }
  void from_value(const nlohmann::json& v, S& s) const override { type.impl().from_value(v, s.*member); }
  bool fill_missing(S& s) const override {
    if (default_value) {
      s.*member = *default_value;
      return true;
    }
    return type.impl().fill_missing(s.*member);
  }
  void fill_default(S& s) const override { s.*member = *default_value; }
};

class SeenSet {
 public:
  explicit SeenSet(size_t n) {
    if (n > 64) more_.assign(n, 0);
  }
  bool test(size_t i) const { return more_.empty() ? (bits_ >> i) & 1 : more_[i] != 0; }
  void set(size_t i) {
    if (more_.empty()) {
      bits_ |= uint64_t{1} << i;
    } else {
      more_[i] = 1;
    }
  }

 private:
  uint64_t bits_ = 0;
  std::vector<char> more_;
};

template <typename S>
struct RecordImpl final : TypeImpl<S> {
  std::string name;
  std::vector<std::unique_ptr<FieldBase<S>>> fields;

  std::string expected() const override { return "struct " + name; }
  std::string expected_length() const {
    return "struct " + name + " with " + std::to_string(fields.size()) +
           (fields.size() == 1 ? " element" : " elements");
  }

  int find(std::string_view key) const {
    for (size_t i = 0; i < fields.size(); ++i)
      if (fields[i]->key == key) return static_cast<int>(i);
    return -1;
  }

  void read(Parser& p, S& out) const override {
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      if (c == '[') {
        p.enter_nested();
        try {
          read_seq(p, out);
        } catch (Failure&) {
          p.leave_nested();
          p.end_seq_quiet();
          throw;
        }
        p.leave_nested();
        p.end_seq();
      } else if (c == '{') {
        p.enter_nested();
        try {
          read_map(p, out);
        } catch (Failure&) {
          p.leave_nested();
          p.end_map_quiet();
          throw;
        }
        p.leave_nested();
        p.end_map();
      } else {
        p.invalid_type(expected());
      }
    } catch (Failure& f) {
      p.fix_position(f.error);
      throw;
    }
  }

  void read_seq(Parser& p, S& out) const {
    bool first = true;
    bool ended = false;
    for (size_t i = 0; i < fields.size(); ++i) {
      const auto& field = *fields[i];
      if (!ended) {
        if (next_element(p, first)) {
          try {
            field.read(p, out);
          } catch (Failure& f) {
            push_front(f.error, index_segment(i));
            throw;
          }
          continue;
        }
        ended = true;
      }
      if (!field.has_default) throw_data("invalid length " + std::to_string(i) + ", expected " + expected_length());
      field.fill_default(out);
    }
  }

  void read_map(Parser& p, S& out) const {
    // Fields seen so far: a word for the usual small record, a list past 64 members.
    SeenSet seen(fields.size());
    bool first = true;
    for (;;) {
      int c = p.parse_whitespace();
      std::string_view key;
      try {
        if (c == '}') break;
        if (c == ',' && !first) {
          p.eat_char();
          c = p.parse_whitespace();
        } else if (c == -1) {
          p.peek_error(Code::eof_while_parsing_object);
        } else if (first) {
          first = false;
        } else {
          p.peek_error(Code::expected_object_comma_or_end);
        }
        if (c == '"') {
          p.eat_char();
          key = p.parse_str();
        } else if (c == '}') {
          p.peek_error(Code::trailing_comma);
        } else if (c == -1) {
          p.peek_error(Code::eof_while_parsing_value);
        } else {
          p.peek_error(Code::key_must_be_a_string);
        }
      } catch (Failure& f) {
        push_front(f.error, unknown_segment());
        throw;
      }
      int index = find(key);
      if (index >= 0 && seen.test(index)) throw_data("duplicate field `" + fields[index]->key + "`");
      std::string key_copy;
      if (index < 0) key_copy.assign(key);  // the scratch buffer is reused by the value
      p.parse_object_colon();
      try {
        if (index < 0) {
          p.ignore_value();
        } else {
          seen.set(index);
          fields[index]->read(p, out);
        }
      } catch (Failure& f) {
        push_front(f.error, key_segment(index < 0 ? std::string_view(key_copy) : fields[index]->key));
        throw;
      }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      if (seen.test(i)) continue;
      if (!fields[i]->fill_missing(out)) throw_data("missing field `" + fields[i]->key + "`");
    }
  }

  void from_value(const nlohmann::json& v, S& out) const override {
    if (v.is_array()) {
      size_t i = 0;
      for (; i < fields.size(); ++i) {
        if (i < v.size()) {
          try {
            fields[i]->from_value(v[i], out);
          } catch (Failure& f) {
            push_front(f.error, index_segment(i));
            throw;
          }
        } else if (fields[i]->has_default) {
          fields[i]->fill_default(out);
        } else {
          throw_data("invalid length " + std::to_string(i) + ", expected " + expected_length());
        }
      }
      if (v.size() > fields.size())
        throw_data("invalid length " + std::to_string(v.size()) + ", expected fewer elements in array");
      return;
    }
    if (!v.is_object()) invalid_type_value(v, expected());
    // Keys in the value's own order (sorted), as a parsed value gives them.
    std::vector<char> seen(fields.size(), 0);
    for (auto it = v.begin(); it != v.end(); ++it) {
      int index = find(it.key());
      if (index < 0) continue;
      seen[index] = 1;
      try {
        fields[index]->from_value(it.value(), out);
      } catch (Failure& f) {
        push_front(f.error, key_segment(it.key()));
        throw;
      }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      if (seen[i]) continue;
      if (!fields[i]->fill_missing(out)) throw_data("missing field `" + fields[i]->key + "`");
    }
  }
};

}  // namespace detail

// A record type under construction: add members, then use it as a Type<S>.
template <typename S>
class Record : public Type<S> {
 public:
  explicit Record(std::string name) : Type<S>(), impl_rw_(std::make_shared<detail::RecordImpl<S>>()) {
    impl_rw_->name = std::move(name);
    this->impl_ = impl_rw_;
  }

  template <typename M>
  Record& field(std::string key, M S::*member, Type<M> type = default_type<M>()) {
    add<M>(std::move(key), member, std::move(type), std::nullopt);
    return *this;
  }

  template <typename M, typename D>
  Record& field_or(std::string key, M S::*member, D default_value, Type<M> type = default_type<M>()) {
    add<M>(std::move(key), member, std::move(type), M(std::move(default_value)));
    return *this;
  }

 private:
  template <typename M>
  void add(std::string key, M S::*member, Type<M> type, std::optional<M> default_value) {
    auto f = std::make_unique<detail::Field<S, M>>();
    f->key = std::move(key);
    f->member = member;
    f->type = std::move(type);
    f->has_default = default_value.has_value();
    f->default_value = std::move(default_value);
    impl_rw_->fields.push_back(std::move(f));
  }
  std::shared_ptr<detail::RecordImpl<S>> impl_rw_;
};

template <typename S>
Record<S> record(std::string name) {
  return Record<S>(std::move(name));
}

// ---------------------------------------------------------------------------------------------
// Enums (unit variants)

namespace detail {

std::string one_of(const std::vector<std::string>& names);

template <typename E>
struct EnumImpl final : TypeImpl<E> {
  std::string name;
  std::vector<std::pair<std::string, E>> variants;
  std::vector<std::string> names;

  std::string expected() const override { return "enum " + name; }

  const E* find(std::string_view s) const {
    for (const auto& v : variants)
      if (v.first == s) return &v.second;
    return nullptr;
  }
  [[noreturn]] void unknown(std::string_view s) const {
    if (names.empty()) throw_data("unknown variant `" + std::string(s) + "`, there are no variants");
    throw_data("unknown variant `" + std::string(s) + "`, expected " + one_of(names));
  }
  // The variant name as a string (errors placed right after it).
  E read_name(Parser& p, std::string* name = nullptr) const {
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      if (c != '"') p.invalid_type("variant identifier");
      p.eat_char();
      std::string_view s = p.parse_str();
      const E* e = find(s);
      if (!e) unknown(s);
      if (name) name->assign(s);
      return *e;
    } catch (Failure& f) {
      p.fix_position(f.error);
      throw;
    }
  }
  void read(Parser& p, E& out) const override {
    int c = p.parse_whitespace();
    if (c == '"') {
      out = read_name(p);
      return;
    }
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    if (c != '{') p.peek_error(Code::expected_some_value);
    p.enter_nested();
    std::string variant;
    E e = read_name(p, &variant);
    p.parse_object_colon();
    try {
      read_unit(p);
    } catch (Failure& f) {
      push_front(f.error, key_segment(variant));
      throw;
    }
    p.leave_nested();
    c = p.parse_whitespace();
    if (c == '}') {
      p.eat_char();
    } else if (c == -1) {
      p.error(Code::eof_while_parsing_object);
    } else {
      p.error(Code::expected_some_value);
    }
    out = e;
  }
  static void read_unit(Parser& p) {
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      if (c != 'n') p.invalid_type("unit");
      p.eat_char();
      p.parse_ident("ull");
    } catch (Failure& f) {
      p.fix_position(f.error);
      throw;
    }
  }
  void from_value(const nlohmann::json& v, E& out) const override {
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      const E* e = find(s);
      if (!e) unknown(s);
      out = *e;
      return;
    }
    if (!v.is_object()) throw_data("invalid type: " + describe_value(v) + ", expected string or map");
    if (v.size() != 1) throw_data("invalid value: map, expected map with a single key");
    auto it = v.begin();
    const E* e = find(it.key());
    if (!e) unknown(it.key());
    if (!it.value().is_null()) {
      try {
        invalid_type_value(it.value(), "unit");
      } catch (Failure& f) {
        push_front(f.error, key_segment(it.key()));
        throw;
      }
    }
    out = *e;
  }
};

}  // namespace detail

template <typename E>
Type<E> enumeration(std::string name, std::vector<std::pair<std::string, E>> variants) {
  auto impl = std::make_shared<detail::EnumImpl<E>>();
  impl->name = std::move(name);
  for (const auto& v : variants) impl->names.push_back(v.first);
  impl->variants = std::move(variants);
  return Type<E>(std::move(impl));
}

// ---------------------------------------------------------------------------------------------
// Untagged unions: the first alternative that reads the value wins.

namespace detail {

// Reads and checks one whole value (as any() would) and returns where it began.
size_t validate_value(Parser& p);

template <typename V, typename... Ts>
struct UntaggedImpl final : TypeImpl<V> {
  std::string name;
  std::tuple<Type<Ts>...> alts;

  std::string expected() const override { return "untagged enum " + name; }

  template <size_t I>
  bool try_text(Parser& p, size_t start, int depth, V& out) const {
    if constexpr (I == sizeof...(Ts)) {
      return false;
    } else {
      using A = std::tuple_element_t<I, std::tuple<Ts...>>;
      Parser sub(p.text(), 128);
      sub.set_offset(start);
      sub.set_remaining_depth(depth);
      A value{};
      bool ok = true;
      try {
        std::get<I>(alts).impl().read(sub, value);
      } catch (Failure&) {
        ok = false;
      }
      if (ok) {
        out = V(std::in_place_index<I>, std::move(value));
        return true;
      }
      return try_text<I + 1>(p, start, depth, out);
    }
  }
  template <size_t I>
  bool try_value(const nlohmann::json& v, V& out) const {
    if constexpr (I == sizeof...(Ts)) {
      return false;
    } else {
      using A = std::tuple_element_t<I, std::tuple<Ts...>>;
      A value{};
      try {
        std::get<I>(alts).impl().from_value(v, value);
        out = V(std::in_place_index<I>, std::move(value));
        return true;
      } catch (Failure&) {
      }
      return try_value<I + 1>(v, out);
    }
  }

  void read(Parser& p, V& out) const override {
    int depth = p.remaining_depth();
    size_t start = validate_value(p);
    if (!try_text<0>(p, start, depth, out))
      throw_data("data did not match any variant of untagged enum " + name);
  }
  void from_value(const nlohmann::json& v, V& out) const override {
    if (!try_value<0>(v, out)) throw_data("data did not match any variant of untagged enum " + name);
  }
};

}  // namespace detail

// V is typically std::variant<Ts...>; it must be constructible from std::in_place_index<I>, Ti.
template <typename V, typename... Ts>
Type<V> untagged(std::string name, Type<Ts>... alternatives) {
  auto impl = std::make_shared<detail::UntaggedImpl<V, Ts...>>();
  impl->name = std::move(name);
  impl->alts = std::make_tuple(std::move(alternatives)...);
  return Type<V>(std::move(impl));
}

// ---------------------------------------------------------------------------------------------
// Entry points

namespace detail {
// Runs `body` and turns a reader failure into the Error of a Result.
Error to_error(Failure&& f);
}  // namespace detail

// One JSON value of type T, followed only by white space.
template <typename T>
Result<T> read(const Type<T>& type, std::string_view text) {
  Parser p(text);
  T value{};
  try {
    type.impl().read(p, value);
    p.end();
  } catch (detail::Failure& f) {
    return std::move(f.error);
  }
  return value;
}

// A T from an already parsed value; errors have no place ("missing field `x`").
template <typename T>
Result<T> from_value(const Type<T>& type, const nlohmann::json& value) {
  T out{};
  try {
    type.impl().from_value(value, out);
  } catch (detail::Failure& f) {
    return std::move(f.error);
  }
  return out;
}

// Any JSON value, with this reader's rules and texts (depth limit, positions).
Result<nlohmann::json> parse(std::string_view text);

}  // namespace hm::strict_json
