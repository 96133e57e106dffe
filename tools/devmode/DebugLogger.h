#pragma once
// The error console: keeps every new error, failed assertion and caught exception of the
// developer log in the saved record "Other" (DebugLogs, the newest 20, oldest first) and opens
// its panel with the whole list when one is stored. At most one message a frame is stored
// (the last noted), and a message with the same stack trace as the last one noted is not
// noted again. Message and trace are escaped, so only the console's own colour tag styles
// the entry. One console per run: a later copy removes itself. Whoever the scene places it
// for sees it; the gameplay scene places it for every player.
#include <string>
#include <thread>

#include "core/ui/MenuController.h"
#include "engine/base/GameObject.h"
#include "engine/base/LogEvents.h"
#include "engine/base/Transform.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Button.h"

namespace Solvane::Data {
class OtherData;
}

class DebugLogger : public Solvane::UI::MenuController {
public:
    static constexpr size_t kMaxLogs = 20;

    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::Transform> List;
    // An entry: its first child holds the text, its second child is the copy button.
    engine::content::Prefab Slot;
    engine::Ref<engine::ui::Button> CloseButton;
    engine::Ref<engine::ui::Button> ClearButton;

    template <class V>
    void Visit(V& v) {
        MenuController::Visit(v);
        v("Menu", Menu);
        v("List", List);
        v("Slot", Slot);
        v("CloseButton", CloseButton);
        v("ClearButton", ClearButton);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The developer log's message event.
    void OnLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);
    void Close();
    void ClearLogs();
    // The copy action of an entry: its text as shown goes on the clipboard.
    void Copy(const std::string& entry);

    // The stored form of a message and its trace.
    static std::string Entry(const std::string& message, const std::string& trace);

    const std::string& savedLogMessage() const { return savedLogMessage_; }

private:
    void Rebuild();
    void ClearList();

    std::string savedLogMessage_;
    std::string lastTrace_;
    bool saveLog_ = false;
    Solvane::Data::OtherData* data_ = nullptr;
    engine::ListenerId listener_ = 0;
    bool registered_ = false;
    std::thread::id mainThread_;
};
