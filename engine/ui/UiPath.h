#pragma once
// Finding widgets by object path and operating them as a player would, with a plain reason
// when that is not possible. Tests drive menus through these (tests/support/UiDriver.h);
// tools and the error console may use them too.
//
// A path is the names from a root object down ("Canvas/Popup/Confirm"). The first name
// matches a root object (an active one first); the rest follows Transform::Find. A path
// that names no object, an inactive object, an object without the widget, a widget that is
// not interactable, or one covered by another widget at its centre (a dark background, a
// popup above) is refused with the reason, and nothing is clicked.
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Selectable;

class UiPath {
public:
    // The object at the path (active or not); null with the reason in `why`.
    static GameObject* Find(std::string_view path, std::string* why = nullptr);

    // Each returns "" when done, else the reason.
    // Clicks the centre of the widget at the path (it must be the widget the click reaches).
    static std::string Click(std::string_view path);
    // Focuses the input field at the path by a click, then types the text into it.
    static std::string Type(std::string_view path, const std::string& utf8);
    // Focuses the input field at the path by a click, types the text and presses Enter.
    static std::string TypeAndSubmit(std::string_view path, const std::string& utf8);
    // Opens the dropdown at the path by a click and picks option `index`.
    static std::string SelectOption(std::string_view path, int index);
    // Drags the slider at the path to the place of `value`.
    static std::string SetSlider(std::string_view path, float value);

    // Why the widget at the path cannot be clicked ("" when it can), with the widget.
    static std::string CheckClickable(std::string_view path, Selectable** widget);
};

}  // namespace engine::ui
