#pragma once
// Driving menus from tests by object path, as a player would: each call checks that the
// widget exists, is active, is interactable and is the one a click at it reaches, and fails
// with the reason otherwise (nothing is clicked then).
//
//   EXPECT_TRUE(engine::ui::ClickPath("Canvas/Popup/Confirm"));
//   ASSERT_TRUE(engine::ui::TypePath("Canvas/Settings/NickName", "Budi"));
//
// Header-only so that only tests that drive the UI link the UI module.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPath.h"

namespace engine::ui {

namespace detail {
inline ::testing::AssertionResult AsResult(const std::string& why) {
    if (why.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << why;
}
}  // namespace detail

// Clicks the widget (button, toggle, input field, dropdown, slider) at the path.
inline ::testing::AssertionResult ClickPath(std::string_view path) { return detail::AsResult(UiPath::Click(path)); }

// Focuses the input field at the path and types the text (characters the field refuses
// are dropped, as when a player types them).
inline ::testing::AssertionResult TypePath(std::string_view path, const std::string& text) {
    return detail::AsResult(UiPath::Type(path, text));
}

// As TypePath, then presses Enter (onSubmit, then onEndEdit).
inline ::testing::AssertionResult SubmitPath(std::string_view path, const std::string& text = "") {
    return detail::AsResult(UiPath::TypeAndSubmit(path, text));
}

// Opens the dropdown at the path and picks an option.
inline ::testing::AssertionResult SelectOptionPath(std::string_view path, int index) {
    return detail::AsResult(UiPath::SelectOption(path, index));
}

// Drags the slider at the path to a value.
inline ::testing::AssertionResult SetSliderPath(std::string_view path, float value) {
    return detail::AsResult(UiPath::SetSlider(path, value));
}

// True when the object at the path exists and is active in the hierarchy.
inline ::testing::AssertionResult IsShownPath(std::string_view path) {
    std::string why;
    GameObject* obj = UiPath::Find(path, &why);
    if (!obj) return ::testing::AssertionFailure() << why;
    if (!obj->activeInHierarchy()) return ::testing::AssertionFailure() << "'" << path << "' is inactive";
    return ::testing::AssertionSuccess();
}

// The text shown by the Text at the path (tags stripped); "" and a test failure when the
// path names no Text.
inline std::string TextAtPath(std::string_view path) {
    std::string why;
    GameObject* obj = UiPath::Find(path, &why);
    if (!obj) {
        ADD_FAILURE() << why;
        return "";
    }
    auto* text = obj->GetComponent<Text>();
    if (!text) {
        ADD_FAILURE() << "'" << path << "' has no Text";
        return "";
    }
    return text->PlainText();
}

}  // namespace engine::ui
