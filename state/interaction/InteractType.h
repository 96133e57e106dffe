/*
 * Pairs the enum with a table of its names for the engine's data layer, so the two must be changed
 * together.
 */
#pragma once
// Which icon the interact button shows for an offer.
#include <span>

#include "engine/data/Visit.h"

namespace Wiskara::Interaction {

enum class InteractType { Dialogue = 0, EnterRoom = 1, InteractObject = 2, Sleep = 3, Pickup = 4, Skin = 5 };

}  // namespace Wiskara::Interaction

template <>
struct engine::data::EnumNames<Wiskara::Interaction::InteractType> {
    static std::span<const engine::data::EnumName> Get() {
        // Static, because the returned span refers to this array and does not own it.
        static const engine::data::EnumName n[] = {{"Dialogue", 0}, {"EnterRoom", 1}, {"InteractObject", 2},
                                                   {"Sleep", 3},    {"Pickup", 4},    {"Skin", 5}};
        return n;
    }
};
