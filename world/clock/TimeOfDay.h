/*
 * Gives day periods and weekdays fixed numbers and pairs each number with its name, so that code
 * working through EnumNames can turn one into the other.
 */
#pragma once
// The four day periods and the game's own weekday (day counter mod 7, Monday first).
#include <span>

#include "engine/data/Visit.h"

enum class TimeOfDay { Morning = 0, Noon = 1, AfterNoon = 2, Night = 3 };

enum class DayOfWeek { Monday = 0, Tuesday = 1, Wednesday = 2, Thursday = 3, Friday = 4, Saturday = 5, Sunday = 6 };

template <>
struct engine::data::EnumNames<TimeOfDay> {
    static std::span<const engine::data::EnumName> Get() {
        // Static because the returned span only points at the table; a plain local array would be
        // gone once Get returns.
        static const engine::data::EnumName n[] = {{"Morning", 0}, {"Noon", 1}, {"AfterNoon", 2}, {"Night", 3}};
        return n;
    }
};

template <>
struct engine::data::EnumNames<DayOfWeek> {
    static std::span<const engine::data::EnumName> Get() {
        static const engine::data::EnumName n[] = {{"Monday", 0},   {"Tuesday", 1},  {"Wednesday", 2}, {"Thursday", 3},
                                                   {"Friday", 4},   {"Saturday", 5}, {"Sunday", 6}};
        return n;
    }
};
