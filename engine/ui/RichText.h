#pragma once
// Texts shown as written inside a rich text (engine/ui/Text.h): the tag reader takes "&lt;"
// for "<" and "&amp;" for "&", so an escaped text never opens or closes a tag.
#include <string>

namespace engine::ui {

std::string EscapeRichText(const std::string& text);

}  // namespace engine::ui
