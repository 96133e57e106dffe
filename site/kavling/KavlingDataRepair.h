#pragma once
// Checks of a site record that came from outside (another device, the cloud, an old build):
// block letters upper case and unique, room levels 1 or 2, an occupied room always with a
// rent that has tenants, finite rent times. Each repair writes a log line; the result says
// whether anything was changed.
#include "site/data/KavlingData.h"

namespace griya::site {

// Block letters in upper case.
bool NormaliseBlocks(KavlingData& data);
// A second record of a block already held by an earlier one is logged and kept as it is:
// only the first binds to the plot, and the second may still be the plot "C" record that an
// older build wrote as "B" (the site manager moves it once the player has that mission).
int CountDuplicateBlocks(const KavlingData& data);
// Room levels, rent and occupied flags, rent times.
bool RepairRooms(KavlingData& data);

}  // namespace griya::site
