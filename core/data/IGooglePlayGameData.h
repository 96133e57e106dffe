#pragma once
// Marks a save record whose saves are copied to the cloud (GameData raises OnSavedGPGData).
namespace Solvane::Data {

class IGooglePlayGameData {
public:
    virtual ~IGooglePlayGameData() = default;
};

}  // namespace Solvane::Data
