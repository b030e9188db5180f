#pragma once
// Named commands called by pages: the table, argument decoding and one-shot answers.
// Plain C++: the page bridge in this folder feeds it; tests drive it directly.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/app_handle.h"

namespace hm::host {

// A command's own failure; its message is answered to the page unchanged.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An argument that could not be decoded; the message names key, command and reason.
struct ArgError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The page's side of one call: resolves or rejects exactly once, from any thread.
class Reply {
 public:
  virtual ~Reply() = default;
  virtual void resolve(nlohmann::json value) = 0;
  virtual void reject(std::string error) = 0;
  // An answer already written as JSON text, for answers whose key order matters. The
  // default parses it (object keys then sort); the page bridge passes the text through.
  virtual void resolve_json_text(std::string text) { resolve(nlohmann::json::parse(text)); }
};

// Shared, copyable handle on a Reply that lets only the first answer through.
class Responder {
 public:
  Responder() = default;
  explicit Responder(std::shared_ptr<Reply> reply);
  void ok(nlohmann::json value) const;
  void fail(std::string error) const;
  // Answers with `text`, a complete JSON value, unchanged (key order kept).
  void ok_json_text(std::string text) const;
  bool answered() const;

 private:
  struct Shared {
    std::shared_ptr<Reply> reply;
    std::atomic<bool> done{false};
  };
  std::shared_ptr<Shared> shared_;
};

// One call as the bridge received it.
struct Call {
  std::string command;
  nlohmann::json args = nlohmann::json::object();  // the JSON object of arguments
  bool bytes_payload = false;                      // the call carried raw bytes instead of JSON
  std::string window_label;                        // label of the calling window
  AppHandle* app = nullptr;

  // Argument decoders. Each throws ArgError with the key, the command and the reason.
  uint32_t u32(std::string_view key) const;
  uint16_t u16(std::string_view key) const;
  std::string text(std::string_view key) const;
  std::optional<std::string> text_or_null(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::optional<bool> bool_or_null(std::string_view key) const;
  std::optional<nlohmann::json> json_or_null(std::string_view key) const;
  // The raw member for a record reader; throws ArgError when missing.
  const nlohmann::json& member(std::string_view key) const;
  // Wraps a record reader's message as this argument's error.
  [[noreturn]] void fail_arg(std::string_view key, std::string_view reason) const;

  // Managed state by type; `arg_name` names it in the error when unregistered.
  template <typename T>
  std::shared_ptr<T> state(std::string_view arg_name) const {
    auto object = app ? app->state().template try_get<T>() : nullptr;
    if (!object) throw ArgError(unregistered_state_error(arg_name));
    return object;
  }

  std::string unregistered_state_error(std::string_view arg_name) const;
};

// serde's words for a JSON value in "invalid type" messages ("string \"3\"", "floating point `1.5`", "map").
std::string describe_json_value(const nlohmann::json& value);

enum class RunsOn { main_thread, runtime };

// The command table and its dispatcher. Bodies:
//  - sync: runs on the thread that delivers calls (the main thread) and returns the answer;
//  - async: a coroutine on the runtime;
//  - deferred: starts on the main thread and answers through the Responder later, from any thread.
// Bodies throw CommandError (or ArgError) to fail; any other exception's text is the answer too.
class CommandTable {
 public:
  using SyncBody = std::function<nlohmann::json(const Call&)>;
  using AsyncBody = std::function<boost::asio::awaitable<nlohmann::json>(const Call&)>;
  using DeferredBody = std::function<void(const Call&, Responder)>;

  void add_sync(std::string name, SyncBody body);
  void add_async(std::string name, AsyncBody body);
  void add_deferred(std::string name, DeferredBody body);

  bool contains(std::string_view name) const;

  // Runs the call. Returns false, answering nothing, when the name is not in the table.
  bool dispatch(Call call, Responder responder) const;

  // The not-found answer for a name that no table handles.
  static std::string not_found_error(std::string_view name);

 private:
  struct Entry {
    RunsOn runs_on = RunsOn::main_thread;
    SyncBody sync;
    AsyncBody async;
    DeferredBody deferred;
  };
  void add(std::string name, Entry entry);
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace hm::host
