/*
 * Registers one page command that checks a list of font family names and hands a copy of it to the
 * font checks. Bad arguments are refused before anything is queued, and the code counts on
 * fail_arg not returning. The callback holds its own copy of the responder, as it may run after
 * the handler has returned.
 */
#include "fonts/commands.h"

#include "fonts/system_families.h"
#include "host/command.h"

#include <nlohmann/json.hpp>

namespace hm::fonts {

namespace {

// A page's stacks name a few dozen families; the bounds keep a runaway list from holding the thread.
constexpr size_t kMaxFamilies = 512;
constexpr size_t kMaxNameBytes = 256;

}  // namespace

void register_font_commands(hm::host::CommandTable& table) {
  table.add_deferred("unavailable_font_families", [](const hm::host::Call& call, hm::host::Responder responder) {
    const nlohmann::json& list = call.member("families");
    if (!list.is_array()) call.fail_arg("families", "expected a list of family names");
    if (list.size() > kMaxFamilies) call.fail_arg("families", "more than 512 names");
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const nlohmann::json& item : list) {
      if (!item.is_string()) call.fail_arg("families", "expected a list of family names");
      const std::string& name = item.get_ref<const std::string&>();
      // The size is in bytes, so 128 two-byte letters just fit.
      if (name.size() > kMaxNameBytes) call.fail_arg("families", "a name longer than 256 bytes");
      names.push_back(name);
    }
    check_families(std::move(names), [responder](std::vector<std::string> missing) { responder.ok(nlohmann::json(std::move(missing))); });
  });
}

}  // namespace hm::fonts
