#pragma once
// The model an item or skin is seen as. A definition may name its own prefab in Visual; the
// others are seen as the model built for their key, "Model_<Key>" (content/models, drawn by
// scripts/make-models from primitives and pictures). Icons are pictured from these models;
// a player or vehicle skin's icon from the model built under the icon's name,
// "Model_<Icon>", a copy of the skin's body or vehicle without its working parts.
#include <string>

#include "engine/content/Prefab.h"

class InventoryItem;

// The prefab the definition's own Visual names, else its generated model; invalid when
// neither exists.
engine::content::Prefab ItemModel(const InventoryItem& item);
// The generated model's key of an item key.
std::string GeneratedModelKey(const std::string& itemKey);
// Names the generated model in a definition's empty Visual when the family shows Visual as a
// plain model (room furniture and skins, washing machines, garden pieces, counter skins), so
// every place that shows Visual shows it. Visuals that hold a picture key stay as written.
void NameGeneratedModel(InventoryItem& item);
