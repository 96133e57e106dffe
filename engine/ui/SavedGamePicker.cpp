/*
 * Holds the picker's state between Show and the player's answer. Choose, ChooseNew and Close all
 * end in Answer, which hides the picker and passes on the choice.
 */
#include "engine/ui/SavedGamePicker.h"

#include <algorithm>

namespace engine::ui {

SavedGamePicker& SavedGamePicker::Current() { return Runtime::Current().Get<SavedGamePicker>(); }

void SavedGamePicker::Show(std::string title, int maxShown, bool allowCreate, bool allowDelete,
                           std::vector<platform::SnapshotMetadata> games, Choice done) {
    title_ = std::move(title);
    allowCreate_ = allowCreate;
    allowDelete_ = allowDelete;
    // Keeps the front of the list in the order given; a negative maxShown means no limit.
    if (maxShown >= 0 && games.size() > static_cast<size_t>(maxShown)) games.resize(static_cast<size_t>(maxShown));
    entries_ = std::move(games);
    done_ = std::move(done);
    shown_ = true;
}

void SavedGamePicker::Answer(std::optional<std::string> choice) {
    shown_ = false;
    // The callback is taken out before it runs, so it may call Show again without losing the new
    // one, and a second answer finds nothing to call.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(std::move(choice));
}

void SavedGamePicker::Choose(const std::string& name) { Answer(name); }
void SavedGamePicker::ChooseNew() {
    // When creating is not allowed, the picker stays open and no answer is sent.
    if (allowCreate_) Answer(std::string());
}
void SavedGamePicker::Close() { Answer(std::nullopt); }

void SavedGamePicker::Deleted(const std::string& name) {
    std::erase_if(entries_, [&](const platform::SnapshotMetadata& m) { return m.name == name; });
}

}  // namespace engine::ui
