#pragma once
// The options of one toast, set fluently on what GameNotif::Push returns:
//   GameNotif::Push("Kamar disewa")->Duration(3).Type(NotifType::Warning);
// Options set in the frame of the push take effect. `_WaitForUI` can only be turned off
// through the field itself.
#include <string>

namespace Solvane::UI {

enum class NotifType { Normal = 0, Warning = 1, Error = 2 };

class GameNotifInfo {
public:
    explicit GameNotifInfo(std::string message, bool inert = false) : _Message(std::move(message)), inert_(inert) {}

    std::string _Message;
    float _Duration = 5.0f;
    float _Delay = 0.0f;
    bool _WaitForUI = true;
    std::string _Sound;  // empty: the sound of the kind
    std::string _Icon;   // sprite key; empty hides the icon
    NotifType _Type = NotifType::Normal;

    GameNotifInfo& Duration(float seconds) {
        _Duration = seconds;
        return *this;
    }
    GameNotifInfo& Delay(float seconds) {
        _Delay = seconds;
        return *this;
    }
    GameNotifInfo& WaitForUI() {
        _WaitForUI = true;
        return *this;
    }
    GameNotifInfo& Icon(std::string sprite) {
        _Icon = std::move(sprite);
        return *this;
    }
    GameNotifInfo& Type(NotifType type) {
        _Type = type;
        return *this;
    }
    GameNotifInfo& Sound(std::string name) {
        _Sound = std::move(name);
        return *this;
    }

    // True for the info of a push that shows nothing (the toast object was inactive or
    // missing): its setters work, and nothing is shown.
    bool IsInert() const { return inert_; }

private:
    bool inert_;
};

}  // namespace Solvane::UI
