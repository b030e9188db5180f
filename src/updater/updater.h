#pragma once
// The update plugin ("plugin:updater|…"), registered before every other plugin:
//  - check: reads the manifest at the update endpoint and answers the update object the
//    page shows, or null (no key, no entry for this platform, nothing newer);
//  - download_and_install {version, entry {url, signature}}: fetches the program over
//    HTTPS (at most 256 MiB), checks its minisign signature against the build's key (the
//    trusted comment must name `version`) and puts it in place of the running program.
//    A version that is not newer than the running one is refused, and so is one not newer
//    than what this run installed already (a restart is needed to run it). One installation
//    at a time. The program is not restarted.
// Every failure is answered as a sentence for the user.

#include <string>

#include "host/app.h"

namespace hm::updater {

struct UpdateSettings {
  std::string endpoint;         // HTTPS address of the update manifest
  std::string public_key;       // minisign public key (base64 of the two-line key file)
  std::string current_version;  // the running version
  // Where the verified program goes; empty: the running program's own file.
  std::string program_path;
};

inline constexpr std::size_t kProgramBodyLimit = std::size_t{256} << 20;

hm::host::Plugin update_plugin(UpdateSettings settings);

}  // namespace hm::updater
