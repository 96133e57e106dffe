#pragma once
// Binds the gates and the outdoor toilets to the site record's skin key lists at scene start.
// Gate i wears GerbangSkins[i] and toilet i ToiletSkins[i] (scene order); each list is padded
// with the default key up to the number of objects and trimmed to it (a scene without
// such objects leaves its list alone). After binding, every
// skin change stores all keys of that kind in order and saves the site record.
#include <string>
#include <vector>

class KavlingManager;

namespace griya::site {

inline constexpr const char* kDefaultGerbangSkin = "Gerbang_Default";
inline constexpr const char* kDefaultToiletSkin = "ExternalToilet_Default";

// Pads or trims `keys` to `count` entries; whether it changed.
bool FitSkinKeys(std::vector<std::string>& keys, size_t count, const std::string& fill);

}  // namespace griya::site
