#pragma once
// Marks a save record that GameData files in the registry Instance under its own class name.
namespace Solvane::Data {

class IInstancedData {
public:
    virtual ~IInstancedData() = default;
};

}  // namespace Solvane::Data
