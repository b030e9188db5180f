#pragma once
// The built web UI (ui/dist), embedded in the program.

#include "assets/asset_table.h"

const hm::assets::AssetTable& ui_assets();
