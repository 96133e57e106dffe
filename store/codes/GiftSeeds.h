#pragma once
// The operators' starter set of gift codes: one of every type, with values from the shipped
// content, for a new database (the project command's "seed").
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/OnlineDatabase.h"

namespace griya::store {

std::vector<std::pair<std::string, engine::platform::GiftCodeRow>> SeedCodes();

}  // namespace griya::store
