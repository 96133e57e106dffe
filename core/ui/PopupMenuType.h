#pragma once
// Which popup template MenuManager::Popup makes.
namespace Solvane::UI {

enum class PopupMenuType { Text = 0, TextButton = 1, Icon = 2, IconButton = 3 };

}  // namespace Solvane::UI
