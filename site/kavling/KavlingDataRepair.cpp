/*
 * Brings a loaded site record into the shape the site code counts on, in three passes that inspect
 * or edit it in place. NormaliseBlocks has to run before CountDuplicateBlocks, which compares
 * letters exactly and would miss "b" beside "B". RepairRooms looks at the rooms alone and does not
 * depend on the other two.
 */
#include "site/kavling/KavlingDataRepair.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "engine/base/Log.h"

namespace griya::site {

namespace {
void Repaired(const std::string& what) { engine::Log::Warning("Kavling record repaired: " + what); }
}  // namespace

bool NormaliseBlocks(KavlingData& data) {
    bool changed = false;
    for (auto& plot : data.Kavlings) {
        std::string upper = plot.Block;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (upper != plot.Block) {
            Repaired("block \"" + plot.Block + "\" -> \"" + upper + "\"");
            plot.Block = upper;
            changed = true;
        }
    }
    return changed;
}

int CountDuplicateBlocks(const KavlingData& data) {
    std::set<std::string> seen;
    int duplicates = 0;
    for (const auto& plot : data.Kavlings) {
        // insert reports false when the letter is already in the set, so three records of "B"
        // count as 2 duplicates.
        if (seen.insert(plot.Block).second) continue;
        ++duplicates;
        engine::Log::Warning("Kavling record: a second record of block \"" + plot.Block + "\" with " +
                             std::to_string(plot.Kosts.size()) + " rooms is kept unbound");
    }
    return duplicates;
}

bool RepairRooms(KavlingData& data) {
    bool changed = false;
    for (auto& plot : data.Kavlings) {
        for (size_t i = 0; i < plot.Kosts.size(); ++i) {
            KostData& room = plot.Kosts[i];
            // Rooms are named from 1, so index 2 of plot "A" is logged as A3.
            const std::string where = plot.Block + std::to_string(i + 1);
            // Level 0 becomes 1 and level 7 becomes 2.
            const int level = std::clamp(room.Level, 1, 2);
            if (level != room.Level) {
                Repaired(where + " level " + std::to_string(room.Level) + " -> " + std::to_string(level));
                room.Level = level;
                changed = true;
            }
            // Dropping the rent here also ends the checks for this room, through the test for a
            // missing rent below.
            if (room.Occupied && (!room.Rent || room.Rent->Tenants.empty())) {
                Repaired(where + " was occupied without a rent or tenants; now vacant");
                room.Occupied = false;
                room.Rent = nullptr;
                changed = true;
            }
            if (!room.Rent) continue;
            RentData& rent = *room.Rent;
            if (!std::isfinite(rent.RemainingRentTime)) {
                Repaired(where + " remaining rent time was not a number; the stay ends now");
                rent.RemainingRentTime = 0.0f;
                changed = true;
            }
            // Comes after the remaining time is repaired, because it falls back on it: a bad total
            // with 120 remaining becomes 120, with -5 remaining it becomes 0.
            if (!std::isfinite(rent.TotalRentTime) || rent.TotalRentTime < 0.0f) {
                Repaired(where + " total rent time was not a number");
                rent.TotalRentTime = std::max(0.0f, rent.RemainingRentTime);
                changed = true;
            }
            if (rent.RentPrice < 0) {
                Repaired(where + " negative rent price");
                rent.RentPrice = 0;
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace griya::site
