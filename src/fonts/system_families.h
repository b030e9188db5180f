#pragma once
// Which font families the system can draw. A page's font stacks are written for several
// systems ("'Segoe UI', Tahoma, ..., sans-serif"); the web view asks fontconfig for every
// family of a stack at every size and weight it draws, and a family the system lacks costs a
// full match over all its fonts each time. The pages ask here once which families are
// missing and leave them out of the stacks they apply: what is drawn stays the same.

#include <fontconfig/fontconfig.h>

#include <functional>
#include <string>
#include <vector>

namespace hm::fonts {

// Of `names` (family names as a stack spells them, unquoted), those that `config` cannot
// give: no font it knows has the name (ignoring case and blanks, as fontconfig compares
// them), and none of its rules puts an installed family first for it or binds another family
// to it other than weakly (a metric alias such as Arial for Liberation Sans: the web view draws
// those names with the alias's fonts, so they are kept). In the order given, each once.
std::vector<std::string> unavailable_families(FcConfig* config, const std::vector<std::string>& names);

// The checks against the system's configuration run on one thread of their own, which
// starts loading that configuration (its font caches) as soon as start() is called.
void start_family_checks();
// Runs `done` on that thread with unavailable_families(current configuration, names);
// starts the thread when it is not running yet.
void check_families(std::vector<std::string> names, std::function<void(std::vector<std::string>)> done);

}  // namespace hm::fonts
