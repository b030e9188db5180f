/*
 * Looks up a page's named command, decodes its arguments and carries one answer back. A call
 * enters through dispatch, which finds the table entry and runs its body, either at once on the
 * calling thread or as a coroutine on the runtime's executor. Bodies read arguments through the
 * Call decoders, which throw on a missing or mistyped value, and dispatch turns such an exception
 * into a rejection. Answers pass through a Responder, whose copies share one flag, so a late or
 * second answer is dropped.
 */
#include "host/command.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/runtime.h"

namespace hm::host {

Responder::Responder(std::shared_ptr<Reply> reply) : shared_(std::make_shared<Shared>()) {
  shared_->reply = std::move(reply);
}

void Responder::ok(nlohmann::json value) const {
  // The atomic exchange both tests and claims the right to answer, so when two threads race, one
  // sees false and goes on while the other returns. A default-constructed Responder has no shared
  // state and ignores the answer.
  if (!shared_ || shared_->done.exchange(true)) return;
  shared_->reply->resolve(std::move(value));
}

void Responder::fail(std::string error) const {
  if (!shared_ || shared_->done.exchange(true)) return;
  shared_->reply->reject(std::move(error));
}

void Responder::ok_json_text(std::string text) const {
  if (!shared_ || shared_->done.exchange(true)) return;
  shared_->reply->resolve_json_text(std::move(text));
}

// Turns true when an answer is claimed, which may be a moment before the Reply's own resolve or
// reject has finished.
bool Responder::answered() const { return shared_ && shared_->done.load(); }

namespace {

std::string format_float(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  // Shortest text that reads back to the same value.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  std::string s = buf;
  // Keeps a whole float distinguishable from an integer: 3 becomes "3.0". Text with an exponent,
  // such as "1e+20", is left alone, and the "n" in the search set does the same for "nan" and
  // "inf".
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

}  // namespace

std::string describe_json_value(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<int64_t>()) + "`";
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<uint64_t>()) + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + format_float(value.get<double>()) + "`";
    case nlohmann::json::value_t::string:
      // Dumping the string as JSON adds the quotes and escapes inner quotes and control
      // characters.
      return "string " + nlohmann::json(value.get<std::string>()).dump();
    case nlohmann::json::value_t::array:
      return "sequence";
    case nlohmann::json::value_t::object:
      return "map";
    default:
      return "value";
  }
}

// Does not return, which is why the decoders need no value after calling it. For key "id" of
// command "open" the message starts with "invalid args `id` for command `open`: ".
void Call::fail_arg(std::string_view key, std::string_view reason) const {
  throw ArgError("invalid args `" + std::string(key) + "` for command `" + command + "`: " + std::string(reason));
}

// The reference points into args, so it is valid no longer than this Call and its arguments. A key
// present with a null value counts as found; the typed decoders then report it as an invalid type.
const nlohmann::json& Call::member(std::string_view key) const {
  if (bytes_payload) fail_arg(key, "the call carried a raw bytes payload, not a JSON object of arguments");
  static const nlohmann::json missing;
  if (!args.is_object()) fail_arg(key, "command " + command + " missing required key " + std::string(key));
  auto it = args.find(key);
  if (it == args.end()) fail_arg(key, "command " + command + " missing required key " + std::string(key));
  return *it;
}

namespace {

template <typename T>
T decode_unsigned(const Call& call, std::string_view key, const char* type_name) {
  const auto& v = call.member(key);
  // The JSON library's parser stores non-negative integers as unsigned, so numbers from parsed
  // text normally take this branch. For u16, 70000 exceeds 65535 and is reported as an invalid
  // value instead of being truncated.
  if (v.is_number_unsigned()) {
    uint64_t n = v.get<uint64_t>();
    if (n > std::numeric_limits<T>::max())
      call.fail_arg(key, "invalid value: integer `" + std::to_string(n) + "`, expected " + type_name);
    return static_cast<T>(n);
  }
  // Reached by signed integers: negative ones, and non-negative ones built in C++ from a signed
  // type. The sign is tested before the cast, since -1 cast to uint64_t would become a huge
  // positive number.
  if (v.is_number_integer()) {
    int64_t n = v.get<int64_t>();
    if (n >= 0 && static_cast<uint64_t>(n) <= std::numeric_limits<T>::max()) return static_cast<T>(n);
    call.fail_arg(key, "invalid value: integer `" + std::to_string(n) + "`, expected " + type_name);
  }
  // Floats are not rounded or converted: 3.0 ends here as "floating point `3.0`".
  call.fail_arg(key, "invalid type: " + describe_json_value(v) + ", expected " + type_name);
}

// Treats a missing key, an explicit null and arguments that are not an object alike, as absent. A
// raw bytes payload is still an error.
const nlohmann::json* optional_member(const Call& call, std::string_view key) {
  if (call.bytes_payload) call.member(key);  // throws the bytes-payload error
  if (!call.args.is_object()) return nullptr;
  auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

uint32_t Call::u32(std::string_view key) const { return decode_unsigned<uint32_t>(*this, key, "u32"); }
uint16_t Call::u16(std::string_view key) const { return decode_unsigned<uint16_t>(*this, key, "u16"); }

std::string Call::text(std::string_view key) const {
  const auto& v = member(key);
  if (!v.is_string()) fail_arg(key, "invalid type: " + describe_json_value(v) + ", expected a string");
  return v.get<std::string>();
}

std::optional<std::string> Call::text_or_null(std::string_view key) const {
  const auto* v = optional_member(*this, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail_arg(key, "invalid type: " + describe_json_value(*v) + ", expected a string");
  return v->get<std::string>();
}

bool Call::boolean(std::string_view key) const {
  const auto& v = member(key);
  if (!v.is_boolean()) fail_arg(key, "invalid type: " + describe_json_value(v) + ", expected a boolean");
  return v.get<bool>();
}

std::optional<bool> Call::bool_or_null(std::string_view key) const {
  const auto* v = optional_member(*this, key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) fail_arg(key, "invalid type: " + describe_json_value(*v) + ", expected a boolean");
  return v->get<bool>();
}

// Hands back a copy of the value in whatever JSON type it has, so there is no type error here;
// null and a missing key both give nullopt.
std::optional<nlohmann::json> Call::json_or_null(std::string_view key) const {
  const auto* v = optional_member(*this, key);
  if (!v) return std::nullopt;
  return *v;
}

std::string Call::unregistered_state_error(std::string_view arg_name) const {
  return "state not managed for field `" + std::string(arg_name) + "` on command `" + command +
         "`; it must be registered before the command is called";
}

std::string CommandTable::not_found_error(std::string_view name) {
  return "command " + std::string(name) + " not found";
}

void CommandTable::add(std::string name, Entry entry) {
  // The name is copied into the map rather than moved, so it can still be printed when the insert
  // is refused. A duplicate ends the process instead of silently keeping one of the two bodies.
  if (!entries_.emplace(name, std::move(entry)).second) {
    std::fprintf(stderr, "command `%s` is registered twice\n", name.c_str());
    std::abort();
  }
}

void CommandTable::add_sync(std::string name, SyncBody body) {
  Entry e;
  e.sync = std::move(body);
  add(std::move(name), std::move(e));
}

void CommandTable::add_async(std::string name, AsyncBody body) {
  Entry e;
  // This setting is what sends dispatch down the coroutine path; the other two kinds keep the
  // main_thread default.
  e.runs_on = RunsOn::runtime;
  e.async = std::move(body);
  add(std::move(name), std::move(e));
}

void CommandTable::add_deferred(std::string name, DeferredBody body) {
  Entry e;
  e.deferred = std::move(body);
  add(std::move(name), std::move(e));
}

bool CommandTable::contains(std::string_view name) const { return entries_.count(std::string(name)) != 0; }

bool CommandTable::dispatch(Call call, Responder responder) const {
  auto it = entries_.find(call.command);
  // The responder is left untouched here, so the caller still has to answer the page.
  if (it == entries_.end()) return false;
  const Entry& entry = it->second;

  if (entry.runs_on == RunsOn::runtime) {
    // The coroutine can outlive this function, so it holds its own copy of the body and shares
    // ownership of the call. The body receives the call by reference, and that reference must stay
    // valid across each suspension.
    auto body = entry.async;
    auto shared_call = std::make_shared<Call>(std::move(call));
    boost::asio::co_spawn(
        shared_call->app->runtime().executor(),
        [body, shared_call, responder]() -> boost::asio::awaitable<void> {
          try {
            auto value = co_await body(*shared_call);
            responder.ok(std::move(value));
          } catch (const std::exception& e) {
            responder.fail(e.what());
          }
        },
        boost::asio::detached);
    return true;
  }

  try {
    if (entry.sync) {
      responder.ok(entry.sync(call));
    } else {
      // The call is passed by reference and belongs to this function, so a deferred body must copy
      // whatever it needs after it returns. The responder is passed by value and can be kept.
      entry.deferred(call, responder);
    }
  } catch (const std::exception& e) {
    // If a deferred body answered before throwing, the shared flag makes this a no-op.
    responder.fail(e.what());
  }
  return true;
}

}  // namespace hm::host
