#pragma once

namespace hm::host {
class CommandTable;
}

namespace hm::fonts {

// unavailable_font_families(families: [text]) -> [text]: the families of the list the
// system cannot draw (see system_families.h), answered from the checks' own thread.
void register_font_commands(hm::host::CommandTable& table);

}  // namespace hm::fonts
