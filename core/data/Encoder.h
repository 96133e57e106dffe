#pragma once
// The text hooks of the save records. Encode gives a record's text; Decode reads text over an
// existing record in place and answers a failed Status, naming the field, when the text
// cannot be read (stored text is outside input; a hook that throws is a programming error).
// Empty until start-up (or a test) fills them; Json() gives the standard JSON form.
#include <functional>
#include <string>

#include "engine/base/Status.h"

namespace Solvane::Data {

class BaseData;

class Encoder {
public:
    std::function<std::string(BaseData& record)> Encode;
    std::function<engine::Status(const std::string& text, BaseData& record)> Decode;
    // Set by Json(), whose Encode is the record's ToJson: a save then reads the record's
    // kept text in place, and one whose values did not change neither copies nor compares
    // it. Clear it when replacing Encode.
    bool KeptText = false;

    // The stored form of every record: compact JSON of its fields in declaration order,
    // decoded over the record (absent fields keep their values). Needs records whose class
    // is known to the framework (listed in a GameData, or BaseData::Bind).
    static Encoder Json();
};

}  // namespace Solvane::Data
