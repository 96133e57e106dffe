#pragma once
// The cloud-save test scene: the game's records, made as the start-up makes them, loaded one
// after another from their saved-game snapshots (one per record, named by its key, holding its
// JSON) with every step shown on screen, the records in flight listed, fields to change the
// money balance and the player name, and buttons to save all records one by one or at once.
// A load or save of a record already in flight, or a save while signed out, is refused at
// once (answered false), so a pass never waits for it. A snapshot whose bytes do not decode
// is a failed read: the record comes from the local store.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Component.h"
#include "engine/base/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Solvane::Data {
class BaseData;
class GameData;
}  // namespace Solvane::Data

class GPGSTest : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> LoadText, SaveText, LoadStatusText, SaveStatusText;
    engine::Ref<engine::ui::InputField> MoneyInput, UserNameInput;
    engine::Ref<engine::ui::Button> SaveButton, SaveParallelButton;

    template <class V>
    void Visit(V& v) {
        v("LoadText", LoadText);
        v("SaveText", SaveText);
        v("LoadStatusText", LoadStatusText);
        v("SaveStatusText", SaveStatusText);
        v("MoneyInput", MoneyInput);
        v("UserNameInput", UserNameInput);
        v("SaveButton", SaveButton);
        v("SaveParallelButton", SaveParallelButton);
    }

    bool SendLoadLog = false, SendSaveLog = false;
    std::string LoadLogText, SaveLogText;
    bool UpdateLoads = false, UpdateSaves = false;
    std::vector<std::string> Loads, Saves;
    std::unique_ptr<Solvane::Data::GameData> DATA;

    GPGSTest();
    ~GPGSTest() override;

    void Start() override;
    void Update() override;

    void OnSignInResult(bool success);
    void LoadData();
    void SaveData();
    void SaveDataParrarel();
    void SetMoney(const std::string& Count);
    void SetNickName(const std::string& Name);

    void Load(Solvane::Data::BaseData& Data, std::function<void(bool)> onLoaded);
    void Save(Solvane::Data::BaseData& Data, std::function<void(bool)> OnCompleted);

    void LoadLog(const std::string& message);
    void SaveLog(const std::string& message);
    void AddLoad(const std::string& key);
    void RemoveLoad(const std::string& key);
    void AddSave(const std::string& key);
    void RemoveSave(const std::string& key);

    // True while a load or a save pass runs.
    bool Busy() const { return passes_ > 0; }

private:
    engine::Routine LoadPass();
    engine::Routine SavePass();
    bool InFlight(const std::string& key) const;

    int passes_ = 0;
    // Answers of the saved games that come after this component went find it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
