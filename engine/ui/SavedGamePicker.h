#pragma once
// The saved-game picker of the games service: a titled list of at most `maxShown` saved games,
// newest first, with an entry for making a new one and a delete button each when allowed.
// The window build draws it as an ImGui window; headless it is its state. The choice (a
// saved game's name, "" for a new one, or none when closed) goes to the callback once.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Runtime.h"
#include "engine/platform/SavedGames.h"

namespace engine::ui {

class SavedGamePicker : public RuntimeService {
public:
    using Choice = std::function<void(std::optional<std::string>)>;

    static SavedGamePicker& Current();

    void Show(std::string title, int maxShown, bool allowCreate, bool allowDelete,
              std::vector<platform::SnapshotMetadata> games, Choice done);
    // The player's answers.
    void Choose(const std::string& name);
    void ChooseNew();
    void Close();
    // Removes an entry from the list (the caller removes the saved game).
    void Deleted(const std::string& name);

    bool IsShown() const { return shown_; }
    const std::string& Title() const { return title_; }
    bool AllowCreate() const { return allowCreate_; }
    bool AllowDelete() const { return allowDelete_; }
    // The entries shown: the first maxShown of the list.
    const std::vector<platform::SnapshotMetadata>& Entries() const { return entries_; }
    std::function<void(const std::string&)> OnDelete;

private:
    void Answer(std::optional<std::string> choice);

    bool shown_ = false;
    std::string title_;
    bool allowCreate_ = false, allowDelete_ = false;
    std::vector<platform::SnapshotMetadata> entries_;
    Choice done_;
};

}  // namespace engine::ui
